/*
 * Runs pairs of byte strings through the caseless comparison and the caseless equality test. Each
 * pair is compared both ways round, so the sign must flip with the arguments, and equality must
 * agree with a comparison of zero.
 */
#include "runtime/caseless_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The rows state a sign and no magnitude, so a result is cut down first: 25 gives 1 - 0 = 1.
int Sign(int value) { return (value > 0) - (value < 0); }

struct TCompareCase {
  const char* Name;
  std::string A;
  std::string B;
  int Expected;  // sign
};

TEST(CaselessTextTest, CompareFoldsOnlyAsciiLetters) {
  const TCompareCase cases[] = {
      {"equal", "Title", "Title", 0},
      {"case differs", "TITLE", "title", 0},
      {"letter order", "alpha", "Beta", -1},
      {"prefix first", "Tag", "tag2", -1},
      {"empty first", "", "a", -1},
      // Folding to lower case puts '_' (0x5F) before the letters; folding to
      // upper case would put it after them.
      {"underscore before letters", "a_", "AB", -1},
      {"digits before letters", "a9", "aA", -1},
      {"bytes above 127 after ASCII", "\xE9t\xE9", "zeta", 1},
      {"bytes above 127 not folded", "\xC9", "\xE9", -1},
  };
  for (const TCompareCase& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(Sign(rt::CompareTextCaseless(row.A, row.B)), row.Expected);
    EXPECT_EQ(Sign(rt::CompareTextCaseless(row.B, row.A)), -row.Expected);
    EXPECT_EQ(rt::SameTextCaseless(row.A, row.B), row.Expected == 0);
  }
}

}  // namespace
