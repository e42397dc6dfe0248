/*
 * Checks how a movie list loads and saves whole catalogs through in-memory streams. Builders put
 * together the signature, the info strings, a definitions block from version 40 on and the movie
 * records, and they also give the bytes a save must produce. Many loads go into a list that
 * already holds a movie, so that the count shows whether old content was replaced. Failures come
 * in two kinds, told apart by message: a start that is no known signature, and a stream that ends
 * inside the header. After the header, a bad record ends the load without an exception and the
 * movies before it stay.
 */
#include "catalog/movie_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalog_layout.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"

namespace {

using cat::TMovieList;
using cat::TRef;
using testbytes::Catalog;
using testbytes::DefinitionsBlock;
using testbytes::EmptyDefinitionsBlock;
using testbytes::Header;
using testbytes::MovieValues;
using testbytes::Record;
using testbytes::Signature;
using testbytes::TBytes;
using testbytes::TRecordValues;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr const char* UnknownFileType = "Cannot identify file type from header";

TRef<TMovieList> NewList() { return TRef<TMovieList>(TMovieList::Create()); }

// Copies the first `length` bytes; zero gives an empty vector. `length` must not exceed
// bytes.size(), since an iterator past the end is undefined.
std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& bytes, std::size_t length) {
  return {bytes.begin(), bytes.begin() + static_cast<long>(length)};
}

// A list that holds something a load has to replace.
TRef<TMovieList> NonEmptyList() {
  TRef<TMovieList> list = NewList();
  list->Add()->SetOriginalTitle("left over");
  list->Properties.CatalogInfo1 = "old info";
  return list;
}

TEST(MovieListTest, LoadsEachVersion) {
  for (const int version : {31, 33, 35, 40, 41}) {
    SCOPED_TRACE(version);
    TRef<TMovieList> list = NonEmptyList();
    rt::TMemoryStream stream(Catalog(version, 2).Data);
    list->LoadFromStream(stream);

    EXPECT_EQ(list->LoadedVersion, version);
    EXPECT_EQ(list->Properties.CatalogInfo1, "Info 1");
    EXPECT_EQ(list->Properties.CatalogInfo2, "Info 2");
    EXPECT_EQ(list->Properties.CatalogInfo3, "Info 3");
    EXPECT_EQ(list->Properties.CatalogInfo4, "Info 4");
    ASSERT_EQ(list->Count(), 2);
    for (int i = 0; i < 2; ++i) {
      const cat::TMovie& movie = *list->Items(i);
      EXPECT_EQ(movie.Number(), i + 1);
      EXPECT_EQ(movie.OriginalTitle(), MovieValues(i).OriginalTitle);
      // The record holds 75. Versions before 35 are read as whole points and multiplied by ten,
      // which makes 750; later ones are taken as they are.
      EXPECT_EQ(movie.Rating(), version < 35 ? 750 : 75);
      // Compares addresses: each movie has to refer to the list's own definitions, not to a copy
      // of them.
      EXPECT_EQ(movie.CustomFields.Properties, &list->CustomFieldsProperties);
      EXPECT_EQ(movie.CustomFields.GetValue("Alpha"), version >= 40 ? MovieValues(i).CustomValues[0] : "");
    }
    const cat::TCustomFieldProperties* alpha = list->CustomFieldsProperties.Find("Alpha");
    if (version >= 40) {
      ASSERT_NE(alpha, nullptr);
      EXPECT_EQ(alpha->FieldName, "Alpha name");
      EXPECT_EQ(list->CustomFieldsProperties.CustomInfo1, "Custom 1");
      EXPECT_EQ(list->CustomFieldsProperties.CustomInfo2, "Custom 2");
    } else {
      EXPECT_EQ(alpha, nullptr);
    }
  }
}

TEST(MovieListTest, AStartMatchingNoSignatureIsNoCatalogAndEmptiesTheList) {
  // The tag lies before byte 35 and the credit runs from there through byte 64, so the rows below
  // break the signature at different places.
  const std::string good = Signature("VRB_4.1");
  std::string zeroInside = good;
  zeroInside[40] = '\0';
  std::string creditChanged = good;
  creditChanged[64] = '.';
  std::string mixed = Signature("VRB_3.1");
  mixed.replace(35, 30, good.substr(35));  // a 3.x tag with the 4.x credit
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  const TCase cases[] = {
      {"empty", ""},
      {"text", "not a catalog at all"},
      {"64 bytes of a signature", good.substr(0, 64)},
      {"lower-case tag", " vrb_4.1" + good.substr(8)},
      {"no leading space", good.substr(1) + " "},
      {"unknown version", " VRB_4.2" + good.substr(8)},
      {"zero byte inside", zeroInside + "rest"},
      {"credit changed", creditChanged},
      {"tag and credit mixed", mixed},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRef<TMovieList> list = NonEmptyList();
    TBytes bytes;
    bytes.Raw(c.Bytes).Append(EmptyDefinitionsBlock());
    rt::TMemoryStream stream(bytes.Data);
    // ThrowsMessage also accepts a class derived from the one named, so the exact text is what
    // tells this failure from a read error.
    EXPECT_THAT([&] { list->LoadFromStream(stream); }, ThrowsMessage<rt::Exception>(StrEq(UnknownFileType)));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->LoadedVersion, 0);
  }
}

// A full signature settles the version, so the load gets as far as the first item behind it and
// fails there with the other error.
TEST(MovieListTest, ASignatureAloneFailsWithTheReadErrorAndEmptiesTheList) {
  for (const char* tag : {"VRB_4.1", "VRB_4.0", "VRB_3.5", "VRB_3.3", "VRB_3.1"}) {
    SCOPED_TRACE(tag);
    TRef<TMovieList> list = NonEmptyList();
    rt::TMemoryStream stream(testbytes::Bytes(Signature(tag)));
    EXPECT_THAT([&] { list->LoadFromStream(stream); }, ThrowsMessage<rt::EReadError>(StrEq("Stream read error")));
    EXPECT_EQ(list->Count(), 0);
  }
}

TEST(MovieListTest, ACatalogWithoutMoviesLoadsAsAnEmptyList) {
  TRef<TMovieList> list = NonEmptyList();
  // The stream ends just where a first record would begin, which counts as the normal end of a
  // catalog and not as a cut.
  rt::TMemoryStream stream(Catalog(41, 0).Data);
  list->LoadFromStream(stream);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->Properties.CatalogInfo4, "Info 4");
  EXPECT_NE(list->CustomFieldsProperties.Find("Alpha"), nullptr);
}

// Every cut of a three-movie file: before the header is complete the load
// fails; after it, every complete movie loads and the cut one is dropped.
TEST(MovieListTest, ACatalogCutAnywhereFailsOrKeepsEveryCompleteMovie) {
  for (const int version : {31, 41}) {
    TBytes header = Header(version);
    if (version >= 40) header.Append(DefinitionsBlock(version));
    std::vector<std::size_t> recordEnds;
    std::size_t end = header.Size();
    // Keeps a running total, so each entry is the offset just past one record. With a header of
    // 100 bytes and records of 50, the ends would be 150, 200 and 250, and a cut at 220 would keep
    // two movies.
    for (int i = 0; i < 3; ++i) recordEnds.push_back(end += Record(MovieValues(i), version).Size());
    const std::vector<std::uint8_t> whole = Catalog(version, 3).Data;
    // The offsets above are only right if Catalog is made of these same parts, so this is settled
    // before they are used.
    ASSERT_EQ(whole.size(), recordEnds.back());

    for (std::size_t length = 0; length <= whole.size(); ++length) {
      SCOPED_TRACE("version " + std::to_string(version) + ", " + std::to_string(length) + " bytes");
      TRef<TMovieList> list = NonEmptyList();
      rt::TMemoryStream stream(Prefix(whole, length));
      if (length < cat::SignatureSize) {
        EXPECT_THAT([&] { list->LoadFromStream(stream); }, ThrowsMessage<rt::Exception>(StrEq(UnknownFileType)));
      } else if (length < header.Size()) {
        EXPECT_THAT([&] { list->LoadFromStream(stream); }, ThrowsMessage<rt::EReadError>(StrEq("Stream read error")));
      } else {
        ASSERT_NO_THROW(list->LoadFromStream(stream));
        // Counts the records that end at or before the cut. The test against 3 comes first,
        // because at full length the index would otherwise run past the last entry.
        int complete = 0;
        while (complete < 3 && recordEnds[static_cast<std::size_t>(complete)] <= length) ++complete;
        ASSERT_EQ(list->Count(), complete);
        for (int i = 0; i < complete; ++i) EXPECT_EQ(list->Items(i)->Number(), i + 1);
        // Skips the check for an empty list below, which is meant for the two failing ranges.
        continue;
      }
      EXPECT_EQ(list->Count(), 0);
    }
  }
}

TEST(MovieListTest, ADamagedRecordEndsTheLoadAfterTheMoviesBeforeIt) {
  TRecordValues damaged = MovieValues(1);
  damaged.PictureSize = 0x7FFFFFFF;  // far more than the file holds
  TBytes bytes = Header(35);
  bytes.Append(Record(MovieValues(0), 35)).Append(Record(damaged, 35)).Append(Record(MovieValues(2), 35));
  TRef<TMovieList> list = NewList();
  rt::TMemoryStream stream(bytes.Data);
  list->LoadFromStream(stream);
  // The load returns without throwing. The third record is intact, yet it is not looked for past
  // the damaged one.
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0)->Number(), 1);
}

TEST(MovieListTest, ALoadKeepsTheDefinitionsThatWereThere) {
  TRef<TMovieList> list = NonEmptyList();
  list->CustomFieldsProperties.AddField("Beta");
  // Version 35 carries no definitions, so nothing in the file replaces Beta, while the info
  // strings are replaced.
  rt::TMemoryStream stream(Catalog(35, 1).Data);
  list->LoadFromStream(stream);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Properties.CatalogInfo1, "Info 1");
  EXPECT_NE(list->CustomFieldsProperties.Find("Beta"), nullptr);
}

TEST(MovieListTest, SavesTheFormatTheVersionMapsTo) {
  struct TCase {
    int Version;
    int Layout;
  };
  TRef<TMovieList> list = NewList();
  rt::TMemoryStream source(Catalog(41, 2).Data);
  list->LoadFromStream(source);
  // Anything below 40 is saved as 35 and anything above 41 as 41. The first element names its type
  // so that the compiler can deduce the list's element type from it. One loaded list serves all
  // rows, so a save must leave it unchanged.
  for (const TCase c : {TCase{35, 35}, {33, 35}, {12, 35}, {-1, 35}, {40, 40}, {41, 41}, {99, 41}}) {
    SCOPED_TRACE(c.Version);
    TBytes expected;
    expected.Raw(Signature(testbytes::TagOf(c.Layout)));
    expected.Str("Info 1").Str("Info 2").Str("Info 3").Str("Info 4");
    if (c.Layout >= 40) expected.Append(DefinitionsBlock(c.Layout));
    for (int i = 0; i < 2; ++i) expected.Append(Record(MovieValues(i), c.Layout));

    rt::TMemoryStream saved;
    list->SaveToStream(saved, c.Version);
    EXPECT_EQ(saved.Bytes, expected.Data);
  }
}

TEST(MovieListTest, A31CatalogSavedAs41GetsTheNewLayout) {
  TRecordValues stored[2] = {MovieValues(0), MovieValues(1)};
  TBytes source = Header(31);
  for (TRecordValues& v : stored) {
    v.Rating = 7;
    source.Append(Record(v, 31));
  }
  TRef<TMovieList> list = NewList();
  rt::TMemoryStream in(source.Data);
  list->LoadFromStream(in);

  TBytes expected;
  expected.Raw(Signature("VRB_4.1"));
  expected.Str("Info 1").Str("Info 2").Str("Info 3").Str("Info 4");  // the fifth string is gone
  expected.Append(EmptyDefinitionsBlock());
  // Taken by value, so `stored` keeps what the source file held while the copy becomes what the
  // save must write: the rating of 7 is now 70, and the items 3.1 does not carry are empty or
  // zero.
  for (TRecordValues v : stored) {
    v.Rating = 70;
    v.MediaType = v.Source = "";
    v.ColorTag = 0;
    v.CustomValues = {};  // no definitions, no values
    expected.Append(Record(v, 41));
  }
  rt::TMemoryStream out;
  list->SaveToStream(out, 41);
  EXPECT_EQ(out.Bytes, expected.Data);
}

}  // namespace
