// Names compared as Windows compares them, whatever the process's locale
// (these tests run in the C locale, which folds only A-Z itself).

#include <string>

#include <gtest/gtest.h>

#include "conversion/case_folding.h"

namespace {

TEST(CaseFolded, FoldsEveryAlphabetByUnicodeSimpleCaseMapping) {
  const struct {
    const char* Name;
    std::string Upper;
    std::string Lower;
  } cases[] = {
      {"ASCII", "COVERS\\Matrix.JPG", "covers\\matrix.jpg"},
      {"German umlaut", "\u00C4RGER.jpg", "\u00E4rger.jpg"},
      {"French accent", "\u00C9T\u00C9", "\u00E9t\u00E9"},
      {"Cyrillic", "\u0416\u0418\u0417\u041D\u042C", "\u0436\u0438\u0437\u043D\u044C"},
      {"Greek", "\u0391\u0392\u0393", "\u03B1\u03B2\u03B3"},
      {"Turkish dotted capital I, by simple mapping", "\u0130", "i"},
      {"sharp s has no simple capital", "STRA\u00DFE", "stra\u00DFe"},
      {"CJK has no case", "\u8868\u7D19", "\u8868\u7D19"},
      {"bytes that are no UTF-8 kept", "A\xC9\xFF", "a\xC9\xFF"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Lower, conversion::CaseFolded(row.Upper));
    EXPECT_EQ(row.Lower, conversion::CaseFolded(row.Lower));
  }
}

}  // namespace
