// Values that do not read as their field's type in the conventions in force
// (here the C locale: '.' and month/day/year) are emptied by the load; the
// list says which, per field, so that the loss can be reported.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "catalog_layout.h"
#include "fuzz/round_trip_check.h"
#include "runtime/memory_stream.h"

namespace {

using testbytes::TBytes;

// A 4.1 definition record with its options at their defaults.
void Definition(TBytes& b, const std::string& tag, const std::string& typeName, const std::string& defaultValue) {
  b.Str(tag).Str(tag + " name").Str("");                // tag, FieldName, ExtraText1
  b.Str(typeName).Str(defaultValue);                    // type name, DefaultValue
  b.Str("").Byte(0);                                    // ExtraText2, OptionByte0
  b.Byte(',').Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);  // option group, OptionByte2, OptionByte3
  b.Byte(0).Str("");                                    // OptionByte4, ExtraText3
}

// Values in the file's definition order: Bought, Price, Seen, Rank, Note.
TBytes Movie(std::int32_t number, const std::vector<std::string>& values) {
  testbytes::TRecordValues v = testbytes::MovieValues(number - 1);
  v.Number = number;
  v.CustomValues = values;
  return testbytes::Record(v, 41);
}

TBytes Catalog(const std::vector<TBytes>& movies) {
  TBytes b = testbytes::Header(41);
  b.Str("").Str("").Int32(5);
  Definition(b, "Bought", "ftDate", "24.12.2020");  // a German date: lost
  Definition(b, "Price", "ftReal", "1.5");
  Definition(b, "Seen", "ftBoolean", "False");  // false-like: nothing lost
  Definition(b, "Rank", "ftInteger", "");
  Definition(b, "Note", "ftString", "");
  for (const TBytes& movie : movies) b.Append(movie);
  return b;
}

struct TExpected {
  std::string Tag;
  cat::FieldType Type;
  int Count;
  std::int32_t FirstMovieNumber;
  std::string FirstValue;
  bool DefaultEmptied;
  std::string DefaultValue;
};

void ExpectEmptied(const std::vector<TExpected>& expected, const std::vector<cat::TEmptiedValues>& got) {
  ASSERT_EQ(expected.size(), got.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].Tag);
    EXPECT_EQ(expected[i].Tag, got[i].FieldTag);
    EXPECT_EQ(expected[i].Type, got[i].Type);
    EXPECT_EQ(expected[i].Count, got[i].Count);
    EXPECT_EQ(expected[i].FirstMovieNumber, got[i].FirstMovieNumber);
    EXPECT_EQ(expected[i].FirstValue, got[i].FirstValue);
    EXPECT_EQ(expected[i].DefaultEmptied, got[i].DefaultEmptied);
    EXPECT_EQ(expected[i].DefaultValue, got[i].DefaultValue);
  }
}

TEST(EmptiedValues, CountsPerFieldTheValuesThatDoNotReadInTheLocale) {
  const TBytes bytes = Catalog({
      Movie(7, {"12/24/2020", "2.25", "True", "3", "kept"}),   // all read
      Movie(8, {"24.12.2020", "12,5", "0", "seven", "kept"}),  // three lost; "0" is a false boolean
      Movie(9, {"", "", "", "", ""}),                          // nothing held, nothing lost
      Movie(10, {"31.1.2021", "x", "False", "4", "kept"}),     // two lost
  });
  const cat::TRef<cat::TMovieList> list = fuzzcheck::LoadFromBytes(bytes.Data);
  ASSERT_EQ(4, list->Count());
  EXPECT_EQ("", list->Items(1)->CustomFields.GetValue("Bought"));
  // In the list's order, which is the tags' sorted order.
  ExpectEmptied({{"Bought", cat::ftDate, 2, 8, "24.12.2020", true, "24.12.2020"},
                 {"Price", cat::ftReal, 2, 8, "12,5", false, ""},
                 {"Rank", cat::ftInteger, 1, 8, "seven", false, ""}},
                list->EmptiedValues);
}

TEST(EmptiedValues, AMovieCutShortLosesNothingAndEveryLoadStartsAfresh) {
  TBytes cut = Movie(2, {"24.12.2020", "12,5", "", "", "kept"});
  cut.Data.resize(cut.Data.size() - 2);  // inside its last value
  const cat::TRef<cat::TMovieList> list =
      fuzzcheck::LoadFromBytes(Catalog({Movie(1, {"1/2/2003", "", "", "", ""}), cut}).Data);
  ASSERT_EQ(1, list->Count());
  ASSERT_FALSE(list->LoadOutcome.Complete);
  ExpectEmptied({{"Bought", cat::ftDate, 0, 0, "", true, "24.12.2020"}}, list->EmptiedValues);

  TBytes clean = testbytes::Catalog(41, 2);
  rt::TMemoryStream stream(clean.Data);
  list->LoadFromStream(stream);
  EXPECT_TRUE(list->EmptiedValues.empty());
}

}  // namespace
