/*
 * Checks the conversions between field type names and codes, the normalisation of custom field
 * values, and the quick test that tells whether a text is in normal form already. The name tests
 * and the normalisation test run over tables of inputs and expected results. The last two tests
 * tie the quick test to normalisation: a text it accepts must come back from NormalizeFieldValue
 * unchanged. Numbers and dates are read by the format settings in force, which the tests share, so
 * those that switch them put the earlier ones back at their end.
 */
#include "catalog/field_types.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/locale_settings.h"

namespace {

using namespace cat;

TEST(FieldTypeNamesTest, NamesAreReadWithoutRegardToCase) {
  struct TCase {
    const char* Name;
    FieldType Expected;
  };
  // Apart from case the match is exact, with no trimming and no prefix matching: "ftInteger " with
  // its trailing blank and "ftIntegers" both fall back to ftString.
  const TCase cases[] = {
      {"ftInteger", ftInteger},
      {"FTINTEGER", ftInteger},
      {"ftinteger", ftInteger},
      {"ftReal", ftReal},
      {"FtReAl", ftReal},
      {"ftBoolean", ftBoolean},
      {"ftDate", ftDate},
      {"ftList", ftList},
      {"ftText", ftText},
      {"ftUrl", ftUrl},
      {"FTURL", ftUrl},
      // No name of its own is accepted for code 0: everything unknown is a string.
      {"ftString", ftString},
      {"FTSTRING", ftString},
      {"", ftString},
      {"ftInteger ", ftString},
      {" ftReal", ftString},
      {"ftIntegers", ftString},
      {"Integer", ftString},
      {"ftMoney", ftString},
  };
  for (const TCase& row : cases) {
    // The quotes make leading and trailing blanks of a name visible in a failure message.
    SCOPED_TRACE(std::string("name \"") + row.Name + "\"");
    EXPECT_EQ(FieldTypeFromName(row.Name), row.Expected);
  }
}

TEST(FieldTypeNamesTest, NamesAreWrittenAsTheTableSpellsThem) {
  // The position in this array is the type's code, so the order has to follow the values of the
  // constants.
  const char* const names[] = {"ftString", "ftInteger", "ftReal", "ftBoolean", "ftDate", "ftList", "ftText", "ftUrl"};
  for (int code = 0; code < 8; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    EXPECT_EQ(FieldTypeToName(static_cast<FieldType>(code)), names[code]);
    // The way back from name to code must give the same code, or a type would change when its
    // written name is read again.
    EXPECT_EQ(FieldTypeFromName(names[code]), code);
  }
  // 8 is the first code past the eight names. Codes without a name are written as ftString rather
  // than failing.
  for (int code : {8, 9, 127, 255}) {
    SCOPED_TRACE("code " + std::to_string(code));
    EXPECT_EQ(FieldTypeToName(static_cast<FieldType>(code)), "ftString");
  }
}

// AllowToday matters to the date rows and EmptyIfFalse to the boolean ones: "0" gives an empty
// text with EmptyIfFalse set and "False" without it, while a true value gives "True" either way.
struct TNormalizeCase {
  const char* Name;
  const char* Value;
  FieldType Type;
  bool AllowToday;
  bool EmptyIfFalse;
  const char* Expected;
};

// The test process runs in the C locale: decimal point '.', dates "mm/dd/yyyy".
const TNormalizeCase NormalizeCases[] = {
    {"integer truncates", "12.9", ftInteger, false, true, "12"},
    {"integer truncates towards zero", "-3.7", ftInteger, false, true, "-3"},
    {"integer with exponent and spaces", " 1.5e3 ", ftInteger, false, true, "1500"},
    {"integer comma is no separator here", "3,7", ftInteger, false, true, ""},
    {"integer outside 64 bits", "9223372036854775808", ftInteger, false, true, ""},
    {"integer text", "twelve", ftInteger, false, true, ""},
    {"integer empty", "", ftInteger, false, true, ""},
    {"real gets three decimals", "2", ftReal, false, true, "2.000"},
    {"real rounds half away from zero", "2.0005", ftReal, false, true, "2.001"},
    {"real comma is no separator here", "2,5", ftReal, false, true, ""},
    {"real empty", "", ftReal, false, true, ""},
    {"boolean -1 is false", "-1", ftBoolean, false, true, ""},
    {"boolean FALSE is false", "FALSE", ftBoolean, false, true, ""},
    {"boolean fAlSe is false", "fAlSe", ftBoolean, false, true, ""},
    {"boolean 0 is false", "0", ftBoolean, false, true, ""},
    {"boolean empty is false", "", ftBoolean, false, true, ""},
    {"boolean false spelled out", "0", ftBoolean, false, false, "False"},
    {"boolean empty spelled out", "", ftBoolean, false, false, "False"},
    {"boolean yes is true", "yes", ftBoolean, false, true, "True"},
    {"boolean 1 is true", "1", ftBoolean, false, false, "True"},
    {"boolean 0 compared exactly", " 0", ftBoolean, false, true, "True"},
    {"boolean -1 compared exactly", "-1.0", ftBoolean, false, true, "True"},
    {"boolean False with a blank", "False ", ftBoolean, false, true, "True"},
    {"date today allowed", "today", ftDate, true, true, "Today"},
    {"date TODAY allowed", "TODAY", ftDate, true, true, "Today"},
    {"date today not allowed", "today", ftDate, false, true, ""},
    {"date written back in the short format", "2/3/2021", ftDate, false, true, "02/03/2021"},
    {"date kept", "12/25/2020", ftDate, true, true, "12/25/2020"},
    {"date in another order", "25/12/2020", ftDate, false, true, ""},
    {"date with another separator", "12.25.2020", ftDate, false, true, ""},
    {"date empty", "", ftDate, true, true, ""},
    {"string unchanged", " 12.9 ", ftString, false, true, " 12.9 "},
    {"list unchanged", "today", ftList, true, true, "today"},
    {"text unchanged", "-1", ftText, false, true, "-1"},
    {"url unchanged", "http://x", ftUrl, false, true, "http://x"},
    {"unknown code unchanged", "FALSE", 9, false, true, "FALSE"},
};

TEST(NormalizeFieldValueTest, WiresEachTypeToItsConversion) {
  // The expected texts hold only for these separators. Under a decimal comma, for example, "2,5"
  // would no longer be a malformed real, so the test stops here if the settings differ.
  ASSERT_EQ(rt::FormatSettings().DecimalSeparator, '.');
  ASSERT_EQ(rt::FormatSettings().DateSeparator, '/');
  for (const TNormalizeCase& row : NormalizeCases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(NormalizeFieldValue(row.Value, row.Type, row.AllowToday, row.EmptyIfFalse), row.Expected);
  }
}

// What the load keeps without normalising must be exactly what
// normalisation gives back, in the conventions in force.
TEST(KnownNormalizedTest, TellsOnlyFormsNormalisationGivesBack) {
  struct TCase {
    const char* Text;
    FieldType Type;
    bool Known;
  };
  // False means only "not known", not "would change": "text" as ftString is false although
  // normalisation leaves strings alone. Other rows are readable values in another spelling, such
  // as "12.5", which normalises to "12.500".
  const TCase cases[] = {
      {"42", ftInteger, true},      {"-7", ftInteger, true},      {"0", ftInteger, true},
      {"-0", ftInteger, false},     {"042", ftInteger, false},    {"+4", ftInteger, false},
      {"12.500", ftReal, true},     {"0.000", ftReal, true},      {"-0.001", ftReal, true},
      {"-0.000", ftReal, false},    {"12.5", ftReal, false},      {"012.500", ftReal, false},
      {"True", ftBoolean, true},    {"true", ftBoolean, false},   {"False", ftBoolean, false},
      {"12/24/2020", ftDate, true}, {"2/24/2020", ftDate, false}, {"text", ftString, false},
  };
  ASSERT_EQ(rt::FormatSettings().DecimalSeparator, '.');
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(KnownNormalized(c.Text, c.Type), c.Known);
  }

  // Every short text of the characters numbers are made of, and the
  // longest numbers either side of the bounds, in both separators.
  std::vector<std::string> texts = {"999999999999999999",  "-999999999999999999",  "9999999999999999999",
                                    "123456789012345.678", "1234567890123456.789", "999999999999999.999"};
  const std::string alphabet = "019-.,e ";
  std::vector<std::string> shorter = {""};
  // Each round appends each of the 8 characters to the texts of the round before: 8 texts, then
  // 64, up to 262144 of length 6, or 299592 in all. Six characters are enough for a signed real
  // with its three decimals, such as "-9.000". The empty text only seeds the first round and is
  // not tested.
  for (int length = 1; length <= 6; ++length) {
    std::vector<std::string> longer;
    for (const std::string& text : shorter)
      for (const char c : alphabet) longer.push_back(text + c);
    texts.insert(texts.end(), longer.begin(), longer.end());
    // Moved only after the copy into texts, since the move gives up the contents of longer.
    shorter = std::move(longer);
  }
  // A copy, so it keeps the earlier settings while others are in force.
  const rt::TFormatSettings own = rt::FormatSettings();
  for (const char separator : {'.', ','}) {
    rt::TFormatSettings settings = own;
    settings.DecimalSeparator = separator;
    rt::UseFormatSettings(settings);
    for (const FieldType type : {ftInteger, ftReal, ftBoolean}) {
      for (const std::string& text : texts) {
        // Only one direction is checked. A text that is not recognised may still be in normal
        // form; that costs a conversion, whereas a wrongly recognised one would be kept
        // unnormalised.
        if (KnownNormalized(text, type)) {
          ASSERT_EQ(NormalizeFieldValue(text, type, false, true), text)
              << "\"" << text << "\" of type " << int{type} << " with " << separator;
        }
      }
    }
  }
  rt::UseFormatSettings(own);
}

// Dates are told in the conventions in force, not in those of the C locale.
TEST(KnownNormalizedTest, DatesFollowTheSettingsInForce) {
  const rt::TFormatSettings own = rt::FormatSettings();
  // With this pattern the day comes first, so 24.12.2020 is already in its written form, while
  // 12/24/2020, accepted under the C locale, is not.
  rt::UseFormatSettings(rt::TFormatSettings{',', '.', "dd.mm.yyyy", 0});
  EXPECT_TRUE(KnownNormalized("24.12.2020", ftDate));
  EXPECT_EQ(NormalizeFieldValue("24.12.2020", ftDate, false, true), "24.12.2020");
  EXPECT_FALSE(KnownNormalized("12/24/2020", ftDate));
  rt::UseFormatSettings(own);
}

}  // namespace
