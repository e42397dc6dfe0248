/*
 * Checks the wording of a conversion's totals against tables of exact texts. One test covers the
 * digit grouping by itself; the other feeds each set of counters to two functions, one telling
 * what a run did and one what a check foresees. Numbers inside those sentences are expected in the
 * same grouped form. Endings about name rules, emptied values and a damaged catalog appear just in
 * the rows whose totals call for them.
 */
#include "conversion/totals_text.h"

#include <gtest/gtest.h>

namespace {

// Groups are counted from the right, so 100000 has a comma after three digits and none in front.
// The minus sign is no digit: -999 stays "-999", without a comma after the sign.
TEST(GroupedNumber, Cases) {
  struct TCase {
    // 64 bits wide, since the last row, 5000000000, does not fit in 32.
    std::int64_t Number;
    const char* Text;
  };
  const TCase cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234, "1,234"},
      {99999, "99,999"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-999, "-999"},
      {2147483647, "2,147,483,647"},
      {5000000000, "5,000,000,000"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Number);
    EXPECT_EQ(c.Text, conversion::GroupedNumber(c.Number));
  }
}

// Singular forms follow each count separately: 1 gives "1 picture" and "1 movie", while 0 takes
// the plural, as in "0 pictures".
TEST(TotalsText, RunAndCheck) {
  struct TCase {
    const char* Name;
    // Movies, LinkedPictures, Stored, Failed, AlreadyStored, FoundByNameRules, SourceLoad, EmptiedValues
    conversion::TConversionTotals Totals;
    const char* Run;
    const char* Check;
  };
  // Rows that stop at SourceLoad leave EmptiedValues at its default, and their texts have no
  // ending about emptied values. In the "both" row the name rules come before the emptied values,
  // and 1001 is grouped there too.
  const TCase cases[] = {
      {"large",
       {1234, 1100, 1097, 3, 120, 0, {}},
       "1,097 pictures stored, 3 failed",
       "1,234 movies, 1,100 linked pictures: 1,097 would be stored, 3 would fail, 120 already stored"},
      {"nothing",
       {0, 0, 0, 0, 0, 0, {}},
       "0 pictures stored, 0 failed",
       "0 movies, 0 linked pictures: 0 would be stored, 0 would fail, 0 already stored"},
      {"one of each",
       {1, 1, 1, 1, 1, 0, {}},
       "1 picture stored, 1 failed",
       "1 movie, 1 linked picture: 1 would be stored, 1 would fail, 1 already stored"},
      {"damaged source",
       {2, 2, 1, 1, 0, 0, {false, 1234567, 3000000000, 2}},
       "1 picture stored, 1 failed; catalog damaged at byte 1,234,567 of 3,000,000,000",
       "2 movies, 2 linked pictures: 1 would be stored, 1 would fail, 0 already stored; catalog damaged at byte "
       "1,234,567 of 3,000,000,000"},
      {"found by name rules",
       {5, 5, 5, 0, 0, 1234, {}},
       "5 pictures stored, 0 failed, 1,234 found by name rules",
       "5 movies, 5 linked pictures: 5 would be stored, 0 would fail, 0 already stored, 1,234 found by name rules"},
      {"one value emptied",
       {1, 0, 0, 0, 0, 0, {}, 1},
       "0 pictures stored, 0 failed, 1 value emptied",
       "1 movie, 0 linked pictures: 0 would be stored, 0 would fail, 0 already stored, 1 value emptied"},
      {"both",
       {3, 3, 2, 1, 0, 2, {}, 1001},
       "2 pictures stored, 1 failed, 2 found by name rules, 1,001 values emptied",
       "3 movies, 3 linked pictures: 2 would be stored, 1 would fail, 0 already stored, 2 found by name rules, "
       "1,001 values emptied"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Run, conversion::RunTotalsText(c.Totals));
    EXPECT_EQ(c.Check, conversion::CheckTotalsText(c.Totals));
  }
}

}  // namespace
