// How texts from a catalog reach a person: decoded to UTF-8 for the log,
// and with control characters escaped for a terminal.

#include <string>

#include <gtest/gtest.h>

#include "conversion/code_page.h"
#include "conversion/shown_text.h"

namespace {

// The rows mix encodings inside one text. In the second, the folder name is valid UTF-8 and stays
// as it is, while the lone byte 0xE9 in the file name after it is read as CP1252 and becomes
// U+00E9. A byte that CP1252 leaves undefined, such as 0x81, is shown as U+FFFD instead of being
// dropped.
TEST(ShownFileText, DecodesOnlyThePartsThatAreNoUtf8) {
  const conversion::TCodePage western("CP1252");
  const struct {
    const char* Name;
    std::string Text;
    std::string Shown;
  } cases[] = {
      {"ASCII", "Cannot open file \"/home/bob/a.jpg\". No such file",
       "Cannot open file \"/home/bob/a.jpg\". No such file"},
      {"UTF-8 folder, code page name", "/home/j\u00FCrgen/Am\xE9lie.jpg", "/home/j\u00FCrgen/Am\u00E9lie.jpg"},
      {"UTF-8 throughout", "/home/j\u00FCrgen/Am\u00E9lie.jpg", "/home/j\u00FCrgen/Am\u00E9lie.jpg"},
      {"code page folder", "/x/\xC9t\xE9/a.jpg", "/x/\u00C9t\u00E9/a.jpg"},
      {"undefined byte", "/x/a\x81.jpg", "/x/a\uFFFD.jpg"},
      {"leading and trailing slash", "/x/", "/x/"},
      {"empty", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Shown, conversion::ShownFileText(row.Text, western));
  }
}

// The zero byte row gives its length, 3, because a string built from the bare literal would end at
// the zero. The C1 row splits its literal because the digits of "31m" would otherwise be read as
// part of the hex escape. Backslashes are not doubled, so a line feed and a typed backslash
// followed by n look the same once escaped.
TEST(EscapedControlCharacters, KeepsOneMovieOnOneLine) {
  const struct {
    const char* Name;
    std::string Text;
    std::string Escaped;
  } cases[] = {
      {"plain", "title=\"Am\u00E9lie\"", "title=\"Am\u00E9lie\""},
      {"line feed", "two\nlines", "two\\nlines"},
      {"carriage return", "over\rwritten", "over\\rwritten"},
      {"tab", "a\tb", "a\\tb"},
      {"zero byte", std::string("a\0b", 3), "a\\x00b"},
      {"escape sequence", "\x1B[2J", "\\x1B[2J"},
      {"delete", "\x7F", "\\x7F"},
      {"C1 control in UTF-8",
       "\xC2\x9B"
       "31m",
       "\\x9B31m"},
      {"no-break space stays", "\xC2\xA0", "\xC2\xA0"},
      {"backslashes stay", "C:\\covers\\a.jpg", "C:\\covers\\a.jpg"},
      {"bytes that are no UTF-8 stay", "\xFF\xE9", "\xFF\xE9"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Escaped, conversion::EscapedControlCharacters(row.Text));
  }
}

}  // namespace
