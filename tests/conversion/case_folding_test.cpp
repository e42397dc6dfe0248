// Names compared as Windows compares them: equal when every character's
// simple uppercase mapping is equal, whatever the process's locale (these
// tests run in the C locale, which maps only a-z itself).

#include <string>

#include <gtest/gtest.h>

#include "conversion/case_folding.h"

namespace {

// Only equality of keys is checked, never the text of a key. Long s matches s because both map to
// S, and final sigma matches sigma through the same capital.
TEST(CaseKey, NamesAreEqualWhenTheirUpperCaseIs) {
  const struct {
    const char* Name;
    std::string First;
    std::string Second;
    bool Equal;
  } cases[] = {
      {"ASCII", "COVERS\\Matrix.JPG", "covers\\matrix.jpg", true},
      {"German umlaut", "\u00C4RGER.jpg", "\u00E4rger.jpg", true},
      {"French accent", "\u00C9T\u00C9", "\u00E9t\u00E9", true},
      {"Cyrillic", "\u0416\u0418\u0417\u041D\u042C", "\u0436\u0438\u0437\u043D\u044C", true},
      {"Greek", "\u0391\u0392\u0393", "\u03B1\u03B2\u03B3", true},
      {"micro sign and capital mu", "\u00B5.jpg", "\u039C.jpg", true},
      {"micro sign and small mu", "\u00B5.jpg", "\u03BC.jpg", true},
      {"final sigma and sigma", "\u03C2", "\u03C3", true},
      {"long s and s", "\u017F.jpg", "s.jpg", true},
      {"long s and capital S", "\u017F.jpg", "S.jpg", true},
      {"i and dotted capital I", "i.jpg", "\u0130.jpg", false},
      {"dotless i and I", "\u0131", "I", true},
      {"dotless i and i, both I in upper case", "\u0131", "i", true},
      {"sharp s and capital sharp s", "\u00DF.jpg", "\u1E9E.jpg", false},
      {"sharp s and SS", "stra\u00DFe", "STRASSE", false},
      {"Kelvin sign and k", "\u212A", "k", false},
      {"CJK has no case", "\u8868\u7D19", "\u8868\u7D19", true},
      {"bytes that are no UTF-8 kept", "A\xC9\xFF", "a\xC9\xFF", true},
      {"bytes that are no UTF-8 compared as they are", "a\xC9", "a\xE9", false},
  };
  // Each pair is tried in both orders, so a row need not be repeated with its names swapped.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Equal, conversion::CaseKey(row.First) == conversion::CaseKey(row.Second));
    EXPECT_EQ(row.Equal, conversion::CaseKey(row.Second) == conversion::CaseKey(row.First));
  }
}

}  // namespace
