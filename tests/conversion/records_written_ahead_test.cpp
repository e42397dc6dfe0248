// The records of the first movies are written while the load still reads,
// and none of that shows: for every kind of catalog the target holds the
// bytes a save after the whole load gives, and a save that fails while
// records are written ahead still leaves the old target and no temporary,
// with the save's own message.

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "catalog/recovering_load.h"
#include "conversion/conversion_run.h"
#include "runtime/exceptions.h"
#include "runtime/filenames.h"
#include "support/damaged_catalog.h"
#include "support/forked_child.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::TMovieFixture;
using support::TTempFolder;

const std::vector<std::uint8_t> Cover = {'J', 'P', 'G', 1, 2, 3};

// `count` movies from `first` on without a picture, each with a value that
// the load normalises ("007" is 7) every third movie.
std::vector<TMovieFixture> PlainMovies(int first, int count) {
  std::vector<TMovieFixture> movies;
  for (int number = first; number < first + count; ++number) {
    const std::string value = number % 3 == 0 ? "00" + std::to_string(number) : std::to_string(number);
    movies.push_back({number, "Label " + std::to_string(number), std::string(number % 40, 't'), "", {}, {value}});
  }
  return movies;
}

std::vector<TMovieFixture> Joined(std::vector<std::vector<TMovieFixture>> parts) {
  std::vector<TMovieFixture> movies;
  for (auto& part : parts) movies.insert(movies.end(), part.begin(), part.end());
  return movies;
}

const std::vector<support::TFieldFixture> Fields = {{"Count", "ftInteger", ""}};

// A 3.5 catalog: four header strings, no definitions, records without the colour tag.
std::vector<std::uint8_t> Catalog35(int movies) {
  testbytes::TBytes bytes;
  bytes.Raw(testbytes::Signature("VRB_3.5"));
  bytes.Str("1").Str("2").Str("3").Str("4");
  for (int number = 1; number <= movies; ++number) {
    testbytes::TBytes record = support::MovieRecord41({number, "L" + std::to_string(number), "T", "", {}});
    record.Data.erase(record.Data.begin() + 32, record.Data.begin() + 36);
    bytes.Append(record);
  }
  return bytes.Data;
}

struct TCase {
  const char* Name;
  std::vector<std::uint8_t> Source;
};

// More movies than one hand-over to the writing thread takes, with linked
// pictures nowhere, first, in the middle, after stored ones.
std::vector<TCase> Cases() {
  const TMovieFixture linked{100000, "Linked", "Cover", "cover.jpg", {}, {"1"}};
  const TMovieFixture missing{100001, "Missing", "Gone", "gone.jpg", {}, {"2"}};
  std::vector<TMovieFixture> stored = PlainMovies(1, 300);
  for (TMovieFixture& movie : stored) movie.PictureBytes = {'P', static_cast<std::uint8_t>(movie.Number)};
  return {
      {"NoPictures", support::Catalog41(PlainMovies(1, 1000), Fields)},
      {"FirstMovieLinked", support::Catalog41(Joined({{linked}, PlainMovies(1, 600)}), Fields)},
      {"LinkedInTheMiddle",
       support::Catalog41(Joined({PlainMovies(1, 600), {linked, missing}, PlainMovies(601, 400)}), Fields)},
      {"StoredPicturesBeforeALink", support::Catalog41(Joined({stored, {linked}, PlainMovies(301, 300)}), Fields)},
      {"DamagedInTheMiddle", support::DamagedCatalog(1200, 700, support::TDamage::LengthField, "").Bytes},
      {"OlderFormat", Catalog35(800)},
  };
}

// What a save after the whole load gives: the list loaded as the run loads
// it, each linked picture stored or, missing, removed.
std::vector<std::uint8_t> SavedAfterTheLoad(const TTempFolder& folder, const std::string& source, bool recover) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  if (recover) {
    cat::LoadRecoveringFromFile(*list, source);
  } else {
    list->LoadFromFile(source);
  }
  for (int i = 0; i < list->Count(); ++i) {
    cat::TMovie& movie = *list->Items(i);
    const std::string picture = movie.Picture();
    if (movie.PictureData || picture.empty()) continue;
    if (support::FileExists(folder / picture)) {
      movie.PictureData = support::ReadFile(folder / picture);
      movie.SetPicture(rt::ExtractFileExt(picture));
    } else {
      movie.SetPicture("");
    }
  }
  list->SaveToFile(folder / "expected.vrb", 41);
  const std::vector<std::uint8_t> expected = support::ReadFile(folder / "expected.vrb");
  std::filesystem::remove(folder / "expected.vrb");
  return expected;
}

std::vector<std::string> Entries(const TTempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RecordsWrittenAhead, TheTargetIsWhatASaveAfterTheLoadGives) {
  for (const TCase& c : Cases()) {
    for (const bool recover : {true, false}) {
      for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(std::string(c.Name) + (recover ? "" : ", --no-recover") + (inPlace ? ", in place" : ""));
        TTempFolder folder;
        folder.Write("cover.jpg", Cover);
        folder.Write("source.vrb", c.Source);
        const std::vector<std::uint8_t> expected = SavedAfterTheLoad(folder, folder / "source.vrb", recover);
        const std::string target = folder / (inPlace ? "source.vrb" : "target.vrb");
        conversion::TConversionOptions options;
        options.Recover = recover;
        // The file replaced in place is kept as it was.
        if (inPlace) options.Backup.Kind = rt::TBackupKind::Simple;

        std::vector<std::string> left = {"cover.jpg", "source.vrb", inPlace ? "source.vrb~" : "target.vrb"};
        try {
          conversion::RunConversion(folder / "source.vrb", target, {}, options);
          EXPECT_EQ(expected, support::ReadFile(target));
          if (inPlace) {
            EXPECT_EQ(c.Source, support::ReadFile(folder / "source.vrb~"));
          }
        } catch (const rt::Exception& e) {
          // Only a damaged source is refused as its own target.
          EXPECT_TRUE(inPlace && std::string(c.Name) == "DamagedInTheMiddle") << e.Message;
          EXPECT_EQ(c.Source, support::ReadFile(target));
          left.pop_back();
        }
        EXPECT_EQ(left, Entries(folder));
      }
    }
  }
}

// In a child whose files cannot grow past `limit` bytes (EFBIG, SIGXFSZ
// ignored): the run's failure, empty when it succeeded.
std::string FailureWithFileSizeLimit(const std::string& source, const std::string& target, rlim_t limit) {
  return support::InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return std::string("(setrlimit failed)");
    try {
      conversion::RunConversion(source, target, {});
    } catch (const rt::Exception& e) {
      return e.Message;
    }
    return std::string();
  });
}

TEST(RecordsWrittenAhead, AWriteFailureWhileTheLoadReadsKeepsTheOldTarget) {
  TTempFolder folder;
  // Records of several megabytes, written in pieces of one while the load goes on.
  std::vector<TMovieFixture> movies = PlainMovies(1, 6000);
  for (TMovieFixture& movie : movies) movie.MediaLabel = std::string(600, 'a' + movie.Number % 26);
  folder.Write("source.vrb", support::Catalog41(movies, Fields));
  const std::size_t size = SavedAfterTheLoad(folder, folder / "source.vrb", true).size();
  const std::vector<std::uint8_t> old = support::Catalog41({{1, "old", "Old target", "", {}}});
  folder.Write("target.vrb", old);
  const std::vector<std::string> before = Entries(folder);
  const std::string failure = "Unable to save file \"" + (folder / "target.vrb") + "\": " + rt::SystemErrorText(EFBIG);

  for (const rlim_t limit : {rlim_t{0}, rlim_t{100}, size / 5, size / 2, size * 4 / 5, size - 1}) {
    SCOPED_TRACE("file size limit " + std::to_string(limit) + " of " + std::to_string(size));
    EXPECT_EQ(failure, FailureWithFileSizeLimit(folder / "source.vrb", folder / "target.vrb", limit));
    EXPECT_EQ(old, support::ReadFile(folder / "target.vrb"));
    EXPECT_EQ(before, Entries(folder));
  }
  // The limit itself: exactly the size lets the run through.
  EXPECT_EQ("", FailureWithFileSizeLimit(folder / "source.vrb", folder / "target.vrb", size));
  EXPECT_EQ(size, support::ReadFile(folder / "target.vrb").size());
}

}  // namespace
