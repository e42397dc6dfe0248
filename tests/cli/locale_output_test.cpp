// Log lines as vrb-import writes them in each locale's encoding.

#include <string>

#include <gtest/gtest.h>

#include "cli/locale_output.h"

namespace {

TEST(LocaleOutput, ConvertsToTheLocalesEncodingAndEscapesControls) {
  const std::string line = "title=\"Am\u00E9lie\tII\nend\", label=\"\u65E5\u672C\"";
  const struct {
    const char* Codeset;
    std::string Written;
  } cases[] = {
      {"UTF-8", "title=\"Am\u00E9lie\\tII\\nend\", label=\"\u65E5\u672C\""},
      {"ANSI_X3.4-1968", "title=\"Am?lie\\tII\\nend\", label=\"??\""},
      {"ISO-8859-1", "title=\"Am\xE9lie\\tII\\nend\", label=\"??\""},
      {"EUC-JP", "title=\"Am\x8F\xAB\xB1lie\\tII\\nend\", label=\"\xC6\xFC\xCB\xDC\""},
      {"NO-SUCH-CODESET", "title=\"Am\u00E9lie\\tII\\nend\", label=\"\u65E5\u672C\""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Codeset);
    EXPECT_EQ(row.Written, cli::TLocaleOutput(row.Codeset)(line));
  }
}

}  // namespace
