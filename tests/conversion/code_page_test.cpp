// Catalog texts in their code page, decoded through iconv: what converts,
// what is refused when a name must be exact, and what is replaced when a
// text is only shown.

#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conversion/code_page.h"
#include "support/code_page_samples.h"

namespace {

using conversion::TCharsetConversion;
using conversion::TCodePage;

TEST(CodePage, DecodesOrRefusesByteSequences) {
  const struct {
    const char* Name;
    const char* CodePage;
    std::string Text;
    std::optional<std::string> Strict;  // ToUtf8
    std::string Shown;
  } cases[] = {
      {"ASCII unchanged", "CP1252", "covers\\matrix.jpg", "covers\\matrix.jpg", "covers\\matrix.jpg"},
      {"Western e acute", "CP1252", "Am\xE9lie.jpg", "Am\u00E9lie.jpg", "Am\u00E9lie.jpg"},
      {"Western euro sign", "CP1252", "\x80", "\u20AC", "\u20AC"},
      {"byte CP1252 leaves undefined", "CP1252", "a\x81z", std::nullopt, "a\uFFFDz"},
      {"each undefined byte replaced", "CP1252", "\x81\x8D\x8F", std::nullopt, "\uFFFD\uFFFD\uFFFD"},
      {"zero byte kept", "CP1252", std::string("a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
      {"Cyrillic", "CP1251", "\xC6\xE8\xE7\xED\xFC", "\u0416\u0438\u0437\u043D\u044C",
       "\u0416\u0438\u0437\u043D\u044C"},
      {"Greek", "CP1253", "\xC1\xE1", "\u0391\u03B1", "\u0391\u03B1"},
      {"Japanese with a backslash trail byte", "CP932", "\x95\x5C\x8E\x86.jpg", "\u8868\u7D19.jpg", "\u8868\u7D19.jpg"},
      {"Japanese cut after a lead byte", "CP932", "a\x95", std::nullopt, "a\uFFFD"},
      {"lower case name", "cp1250", "\x8A", "\u0160", "\u0160"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    const TCodePage codePage(row.CodePage);
    EXPECT_EQ(row.Strict, codePage.ToUtf8(row.Text));
    EXPECT_EQ(row.Shown, codePage.Shown(row.Text));
  }
}

TEST(CodePage, EveryDefaultCodePageKeepsTheLastLetterOfAText) {
  for (const support::TCodePageSample& sample : support::CodePageSamples()) {
    SCOPED_TRACE(sample.Name);
    const TCodePage codePage(sample.CodePage);
    EXPECT_EQ(sample.Utf8, codePage.ToUtf8(sample.Text));
    EXPECT_EQ(sample.Utf8, codePage.Shown(sample.Text));
    // The letter held back is no part of the next text.
    EXPECT_EQ("x", codePage.Shown("x"));
  }
}

// A letter held back belongs before the replacement of what follows it,
// and a text refused with a letter held back leaves nothing for the next.
TEST(CodePage, ALetterHeldBackComesBeforeTheByteThatFails) {
  const struct {
    const char* Name;
    const char* CodePage;
    std::string Text;
    std::string Shown;
  } cases[] = {
      {"CP1255 letter, undefined byte", "CP1255", "\xE0\xFF", "\u05D0\uFFFD"},
      {"CP1255 letter, undefined byte, letter", "CP1255", "\xE0\xFF\xE1", "\u05D0\uFFFD\u05D1"},
      {"CP1258 letter, undefined byte", "CP1258", "a\x81", "a\uFFFD"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    const TCodePage codePage(row.CodePage);
    EXPECT_EQ(std::nullopt, codePage.ToUtf8(row.Text));
    EXPECT_EQ(row.Shown, codePage.Shown(row.Text));
  }
  const TCodePage hebrew("CP1255");
  EXPECT_EQ(std::nullopt, hebrew.ToUtf8("\xE0\xFF"));
  EXPECT_EQ("\u05B8", hebrew.Shown("\xC8"));  // a point alone, not joined to the letter left over
}

TEST(CodePage, LongTextsConvertWhole) {
  // Far more than one conversion buffer, with an undefined byte at the end.
  const std::string text = std::string(5000, '\xE9') + "\x81";
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += "\u00E9";
  EXPECT_EQ(expected + "\uFFFD", TCodePage("CP1252").Shown(text));
}

TEST(CodePage, UnknownNamesAreRefusedByName) {
  EXPECT_THAT([] { TCodePage("CP-NO-SUCH"); },
              testing::ThrowsMessage<conversion::EUnknownCodePage>(
                  testing::StrEq("Unknown code page \"CP-NO-SUCH\" (iconv --list names the known ones)")));
  EXPECT_THAT([] { TCharsetConversion("NO-SUCH-TARGET", "UTF-8"); },
              testing::ThrowsMessage<conversion::EUnknownCodePage>(testing::HasSubstr("\"NO-SUCH-TARGET\"")));
}

TEST(CodePage, CopiesConvertOnTheirOwn) {
  const TCodePage cyrillic("CP1251");
  TCodePage copy = cyrillic;
  TCodePage assigned;
  assigned = copy;
  EXPECT_EQ("CP1251", assigned.Name());
  EXPECT_EQ("\u0416", copy.Shown("\xC6"));
  EXPECT_EQ("\u0416", assigned.Shown("\xC6"));
  EXPECT_EQ("\u0416", cyrillic.Shown("\xC6"));
}

// A conversion given up inside a shift state must not carry it into the
// next text: each one starts from the initial state.
TEST(CodePage, EachTextStartsInTheInitialShiftState) {
  const TCodePage jis("ISO-2022-JP");
  EXPECT_EQ(std::nullopt, jis.ToUtf8("\x1B$BF|\xFF"));  // refused while shifted into JIS X 0208
  EXPECT_EQ("AB", jis.Shown("AB"));
  EXPECT_EQ("\u65E5", jis.Shown("\x1B$BF|"));
}

TEST(CharsetConversion, ReplacesWhatTheTargetLacksOnePerCharacter) {
  const struct {
    const char* Name;
    const char* To;
    std::string Text;
    std::optional<std::string> Strict;
    std::string Replaced;
  } cases[] = {
      {"ASCII terminal", "ANSI_X3.4-1968", "Am\u00E9lie \u65E5\u672C", std::nullopt, "Am?lie ??"},
      {"Latin-1 terminal", "ISO-8859-1", "\u00E9\u20AC", std::nullopt, "\xE9?"},
      {"malformed UTF-8 byte by byte", "ISO-8859-1", "a\xC3(\xFF", std::nullopt, "a?(?"},
      {"all convertible", "ISO-8859-1", "caf\u00E9", "caf\xE9", "caf\xE9"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    const TCharsetConversion conversion(row.To, "UTF-8");
    EXPECT_EQ(row.Strict, conversion.Convert(row.Text));
    EXPECT_EQ(row.Replaced, conversion.ConvertReplacing(row.Text, "?"));
  }
}

}  // namespace
