// A catalog is outside input. Cut at any length or damaged at any byte, it
// either fails with the loader's message or loads what it completely holds,
// and what loads saves and loads back as itself. Lengths that promise 2 GiB
// in a tiny file cost no memory.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "child_program.h"
#include "fuzz/round_trip_check.h"
#include "runtime/exceptions.h"
#include "support/catalog_bytes.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace {

using testbytes::TBytes;

constexpr std::int32_t Huge = 0x7FFFFFFF;  // 2 GiB - 1
constexpr std::size_t SignatureSize = 65;

struct TMovieFixture {
  std::int32_t Number;
  std::string Title;
  std::string Picture;
  std::vector<std::uint8_t> Stored;
  std::string Rank;   // value of the ftInteger field
  std::string Shelf;  // value of the ftList field
};

const std::vector<std::uint8_t> PictureBytes = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A,
                                                0x00, 0x00, 0x00, 0x0D, 0xFF, 0xFE, 0x00, 0x7F};

const std::vector<TMovieFixture> Movies = {
    {1, "Alpha", "covers\\alpha.jpg", {}, "7", "A"},
    {2, "Beta", ".png", PictureBytes, "", "B"},
    {-3, "Gamma", "", {}, "12", ""},
};

TBytes MovieRecord(const TMovieFixture& movie) {
  TBytes b;
  b.Int32(movie.Number).Int32(36526).Int32(75);           // Number, Date, Rating
  b.Int32(1999).Int32(120).Int32(-1).Int32(-1).Int32(1);  // Year, Length, bitrates, Disks
  b.Int32(4).Byte(1);                                     // ColorTag, Checked
  b.Str("DVD " + std::to_string(movie.Number));           // MediaLabel
  b.Str("DVD").Str("Shop").Str("");                       // MediaType, Source, Borrower
  b.Str(movie.Title);                                     // OriginalTitle
  for (int i = 0; i < 16; ++i) b.Str("t");                // TranslatedTitle .. Size
  b.Str(movie.Picture).Int32(static_cast<std::int32_t>(movie.Stored.size())).Raw(movie.Stored);
  b.Str(movie.Rank).Str(movie.Shelf);  // values block, in definition order
  return b;
}

struct TCatalogFixture {
  std::vector<std::uint8_t> Bytes;
  std::size_t DefinitionsEnd = 0;
  std::vector<std::size_t> MovieEnds;
};

// Signature, header, two definitions (ftInteger "Rank", ftList "Shelf"),
// three movies of which one has a stored picture.
TCatalogFixture Catalog41() {
  TBytes b;
  b.Raw(testbytes::Signature("VRB_4.1"));
  b.Str("Info 1").Str("Info 2").Str("Info 3").Str("Info 4");
  b.Str("custom 1").Str("custom 2").Int32(2);                   // CustomInfo1, CustomInfo2, count
  b.Str("Rank");                                                // tag
  b.Str("Rank").Str("x1").Str("ftInteger").Str("5").Str("x2");  // name, extra, type, default, extra
  b.Byte(0).Byte(',').Byte(1).Byte(2).Byte(3).Byte(1).Byte(2);  // byte 0, group, bytes 2 and 3
  b.Byte(3).Str("x3");                                          // byte 4, ExtraText3
  b.Str("Shelf");
  b.Str("Shelf").Str("").Str("ftList").Str("A").Str("");
  b.Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);  // a zero OptionChar reads as ','
  b.Byte(0).Str("");
  b.Int32(2).Str("A").Str("B");       // list values
  b.Byte(1).Byte(0).Byte(0).Byte(9);  // ListOptions
  TCatalogFixture f;
  f.DefinitionsEnd = b.Size();
  for (const TMovieFixture& movie : Movies) {
    b.Append(MovieRecord(movie));
    f.MovieEnds.push_back(b.Size());
  }
  f.Bytes = b.Data;
  return f;
}

// "" when the file loads, else the failure's message.
std::string LoadMessage(cat::TMovieList& list, const std::string& path) {
  try {
    list.LoadFromFile(path);
  } catch (const rt::Exception& e) {
    return e.Message;
  }
  return "";
}

std::string Wrapped(const std::string& path, const std::string& inner) {
  return "Unable to load file \"" + path + "\": " + inner;
}

TEST(HostileFile, TheFixtureLoadsCompletely) {
  const TCatalogFixture f = Catalog41();
  const cat::TRef<cat::TMovieList> list = fuzzcheck::LoadFromBytes(f.Bytes);
  ASSERT_EQ(3, list->Count());
  EXPECT_EQ(2, list->CustomFieldsProperties.Count());
  EXPECT_EQ("covers\\alpha.jpg", list->Items(0)->Picture());
  ASSERT_TRUE(list->Items(1)->PictureData.has_value());
  EXPECT_EQ(PictureBytes, support::PictureBytes(list->Items(1)->PictureData));
  EXPECT_EQ("12", list->Items(2)->CustomFields.GetValue("Rank"));
  EXPECT_EQ("B", list->Items(1)->CustomFields.GetValue("Shelf"));
  EXPECT_EQ("", fuzzcheck::CheckRoundTrip(f.Bytes.data(), f.Bytes.size()).Mismatch);
}

TEST(HostileFile, EveryTruncationFailsWithItsMessageOrLoadsTheCompleteMovies) {
  const TCatalogFixture f = Catalog41();
  const cat::TRef<cat::TMovieList> full = fuzzcheck::LoadFromBytes(f.Bytes);
  ASSERT_EQ(Movies.size(), static_cast<std::size_t>(full->Count()));
  support::TTempFolder folder;
  const std::string path = folder / "cut.vrb";

  for (std::size_t length = 0; length <= f.Bytes.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(f.Bytes.size()));
    support::WriteFile(path, std::string(f.Bytes.begin(), f.Bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
    const std::string message = LoadMessage(*list, path);
    if (length < SignatureSize) {
      EXPECT_EQ(Wrapped(path, "Cannot identify file type from header"), message);
      EXPECT_EQ(0, list->Count());
    } else if (length < f.DefinitionsEnd) {
      EXPECT_EQ(Wrapped(path, rt::StreamReadErrorText), message);
      EXPECT_EQ(0, list->Count());
    } else {
      ASSERT_EQ("", message);
      const auto complete =
          std::count_if(f.MovieEnds.begin(), f.MovieEnds.end(), [&](std::size_t end) { return end <= length; });
      ASSERT_EQ(complete, list->Count());
      EXPECT_EQ("Info 4", list->Properties.CatalogInfo4);
      EXPECT_EQ(2, list->CustomFieldsProperties.Count());
      for (int i = 0; i < list->Count(); ++i) {
        EXPECT_EQ("", fuzzcheck::CompareMovies(*full->Items(i), *list->Items(i))) << "movie " << i;
      }
    }
  }
}

TEST(HostileFile, EveryDamagedByteFailsCleanlyOrRoundTrips) {
  const TCatalogFixture f = Catalog41();
  struct TDamage {
    std::string Name;
    std::uint8_t (*Apply)(std::uint8_t, int);
    int Count;  // variants of this kind
  };
  const std::vector<TDamage> damages = {
      {"set to 0x00", [](std::uint8_t, int) -> std::uint8_t { return 0x00; }, 1},
      {"set to 0xFF", [](std::uint8_t, int) -> std::uint8_t { return 0xFF; }, 1},
      {"plus one", [](std::uint8_t b, int) -> std::uint8_t { return static_cast<std::uint8_t>(b + 1); }, 1},
      {"bit flipped",
       [](std::uint8_t b, int bit) -> std::uint8_t { return static_cast<std::uint8_t>(b ^ (1u << bit)); }, 8},
  };
  int loaded = 0, failed = 0, broken = 0;
  for (std::size_t offset = 0; offset < f.Bytes.size(); ++offset) {
    for (const TDamage& damage : damages) {
      for (int variant = 0; variant < damage.Count; ++variant) {
        std::vector<std::uint8_t> bytes = f.Bytes;
        bytes[offset] = damage.Apply(bytes[offset], variant);
        if (bytes[offset] == f.Bytes[offset]) continue;
        const fuzzcheck::TRoundTrip result = fuzzcheck::CheckRoundTrip(bytes.data(), bytes.size());
        (result.Loaded ? loaded : failed)++;
        if (!result.Mismatch.empty() && ++broken <= 20) {
          ADD_FAILURE() << "byte " << offset << " " << damage.Name << " " << variant << ": " << result.Mismatch;
        }
      }
    }
  }
  EXPECT_EQ(0, broken);
  // Both outcomes occur: damage in the signature fails, damage in a text loads.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(failed, 0);
}

// A 4.1 record up to its picture size: nine numbers, Checked, 21 texts and
// an empty Picture.
TBytes RecordUpToPictureSize() {
  TBytes b;
  for (int i = 0; i < 9; ++i) b.Int32(0);
  b.Byte(0);
  for (int i = 0; i < 22; ++i) b.Str("");
  return b;
}

// Found by the fuzzer: tags that differ only in case share one definition,
// and a value read for the later spelling was kept under that spelling, so
// the catalog changed on its first save.
TEST(HostileFile, AValueOfATagDifferingInCaseIsKeptUnderTheDefinitionsTag) {
  TBytes b;
  b.Raw(testbytes::Signature("VRB_4.1")).Str("").Str("").Str("").Str("");
  b.Str("").Str("").Int32(2);  // CustomInfo1, CustomInfo2, two definitions
  for (const char* tag : {"alpha", "ALPHA"}) {
    b.Str(tag).Str(tag).Str("").Str("ftString").Str("").Str("");  // tag, name, extra, type, default, extra
    b.Byte(0).Byte(',').Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Str("");  // option bytes, ExtraText3
  }
  b.Append(RecordUpToPictureSize()).Int32(0);  // no picture
  b.Str("").Str("value");                      // one value per definition in the file
  const cat::TRef<cat::TMovieList> list = fuzzcheck::LoadFromBytes(b.Data);
  ASSERT_EQ(1, list->Count());
  const cat::TCustomFields& values = list->Items(0)->CustomFields;
  ASSERT_EQ(1, values.Count());
  EXPECT_EQ(std::vector<std::string>{"alpha"}, values.Tags());
  EXPECT_EQ("value", values.GetValue("alpha"));
  EXPECT_EQ("", fuzzcheck::CheckRoundTrip(b.Data.data(), b.Data.size()).Mismatch);
}

// Tiny files that declare 2 GiB somewhere. Each ends with its outcome:
// "loaded N" or the wrapped "Stream read error".
struct THugeCase {
  const char* Name;
  TBytes Bytes;
  std::string Outcome;  // "%P" stands for the file's path
};

TBytes Start41(int definitions) {
  TBytes b;
  b.Raw(testbytes::Signature("VRB_4.1")).Str("").Str("").Str("").Str("");
  b.Str("").Str("").Int32(definitions);
  return b;
}

TBytes PaddedTo(TBytes b, std::size_t size) {
  while (b.Size() < size) b.Byte(0);
  return b;
}

std::vector<THugeCase> HugeCases() {
  const std::string readError = "Unable to load file \"%P\": Stream read error";
  TBytes listDefinition = Start41(1);
  listDefinition.Str("L").Str("L").Str("").Str("ftList").Str("").Str("");
  listDefinition.Byte(0).Byte(',').Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Str("");
  listDefinition.Int32(Huge);  // list values count
  TBytes oneValue = Start41(1);
  oneValue.Str("S").Str("S").Str("").Str("ftString").Str("").Str("");
  oneValue.Byte(0).Byte(',').Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Str("");
  oneValue.Append(RecordUpToPictureSize()).Int32(0).Int32(Huge);  // no picture, a 2 GiB value

  TBytes headerString;
  headerString.Raw(testbytes::Signature("VRB_4.1")).Int32(Huge);
  TBytes definitionTag = Start41(1);
  definitionTag.Int32(Huge);
  TBytes pictureSize = Start41(0);
  pictureSize.Append(RecordUpToPictureSize()).Int32(Huge);
  TBytes movieText = Start41(0);
  for (int i = 0; i < 9; ++i) movieText.Int32(0);
  movieText.Byte(0).Int32(Huge);  // MediaLabel
  TBytes oldPicture;
  oldPicture.Raw(testbytes::Signature("VRB_3.1")).Str("").Str("").Str("").Str("").Str("");
  for (int i = 0; i < 8; ++i) oldPicture.Int32(0);
  oldPicture.Byte(0);
  for (int i = 0; i < 20; ++i) oldPicture.Str("");  // 3.1: no MediaType, no Source
  oldPicture.Int32(Huge);

  return {
      {"HeaderString", PaddedTo(headerString, 100), readError},
      {"DefinitionsCount", PaddedTo(Start41(Huge), 100), readError},
      {"DefinitionTag", PaddedTo(definitionTag, 100), readError},
      {"ListValuesCount", PaddedTo(listDefinition, 160), readError},
      {"MovieText", PaddedTo(movieText, 140), "loaded 0"},
      {"PictureSize", PaddedTo(pictureSize, 220), "loaded 0"},
      {"PictureSize31", PaddedTo(oldPicture, 200), "loaded 0"},
      {"CustomValue", PaddedTo(oneValue, 280), "loaded 0"},
  };
}

std::string WithPath(std::string text, const std::string& path) {
  const std::size_t at = text.find("%P");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

TEST(HostileFile, TwoGibibyteLengthsInATinyFileCostNoMemory) {
  support::TTempFolder folder;
  // What a process that loads a small valid catalog peaks at.
  const TCatalogFixture valid = Catalog41();
  support::WriteFile(folder / "valid.vrb", std::string(valid.Bytes.begin(), valid.Bytes.end()));
  const cattest::TChildResult baseline = cattest::RunChild({"load", folder / "valid.vrb"}, folder / "out");
  ASSERT_EQ("loaded 3", baseline.Out);

#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's shadow memory and quarantine inflate every process:
  // bound the growth over a valid load instead of the whole peak.
  const long boundKiB = baseline.PeakKiB + 16 * 1024;
#else
  const long boundKiB = 16 * 1024;
#endif
  for (const THugeCase& c : HugeCases()) {
    SCOPED_TRACE(c.Name);
    const std::string path = folder / (std::string(c.Name) + ".vrb");
    support::WriteFile(path, std::string(c.Bytes.Data.begin(), c.Bytes.Data.end()));
    const cattest::TChildResult result = cattest::RunChild({"load", path}, folder / "out");
    ASSERT_TRUE(result.Exited);
    EXPECT_EQ(WithPath(c.Outcome, path), result.Out);
    EXPECT_LT(result.PeakKiB, boundKiB) << "a valid load peaks at " << baseline.PeakKiB << " KiB";
    std::printf("[ memory  ] %-16s peak %ld KiB (a valid load: %ld KiB)\n", c.Name, result.PeakKiB, baseline.PeakKiB);
  }
}

}  // namespace
