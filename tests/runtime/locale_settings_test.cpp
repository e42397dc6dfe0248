/*
 * Checks how numbers and dates are read and written under given format settings, and how such
 * settings are derived from a locale. Most tests send table rows through one conversion, with
 * settings built here and the current year pinned. The process's own settings are shared state, so
 * the test that replaces them puts them back. The last tests hold IsWrittenDate to the two date
 * conversions: a text it accepts must come back unchanged after being read and written again.
 */
#include "runtime/locale_settings.h"
#include "runtime/date_text.h"
#include "runtime/decimal_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using rt::TFormatSettings;

// The members are, in order, decimal separator, date separator, date pattern and current year.
// With the year fixed at 2026, dates without a year or with a two-digit one do not depend on the
// clock.
TFormatSettings PointSettings() { return TFormatSettings{'.', '/', "mm/dd/yyyy", 2026}; }
TFormatSettings CommaSettings() { return TFormatSettings{',', '.', "dd.mm.yyyy", 2026}; }
TFormatSettings IsoSettings() { return TFormatSettings{'.', '-', "yyyy-mm-dd", 2026}; }

// ---------------------------------------------------------------- numbers

struct TInt64Case {
  const char* Name;
  std::string Text;
  char Separator;
  std::optional<std::int64_t> Expected;
};

// Spaces around the number are allowed, tabs are not, and a lone separator counts as zero. The
// fraction is cut toward zero, so -3.7 gives -3. The exponent applies before the cut and the range
// check: 123e-2 is 1.23 and gives 1.
TEST(DecimalTextToInt64, GrammarTruncationAndLimits) {
  // The long rows need the digits and the exponent weighed together. In the long zero run the
  // digit 1 stands at decimal place 5001, so with e5002 the value is 10^-5001 * 10^5002 = 10. A
  // huge exponent is out of range for 1 but not for 0, which stays zero at any scale.
  const TInt64Case cases[] = {
      {"plain", "42", '.', 42},
      {"plus sign", "+42", '.', 42},
      {"minus sign", "-42", '.', -42},
      {"leading and trailing spaces", "   7  ", '.', 7},
      {"leading tab", "\t7", '.', std::nullopt},
      {"trailing tab", "7\t", '.', std::nullopt},
      {"space after sign", "- 7", '.', std::nullopt},
      {"two signs", "--7", '.', std::nullopt},
      {"empty", "", '.', std::nullopt},
      {"spaces only", "   ", '.', std::nullopt},
      {"sign only", "-", '.', std::nullopt},
      {"point alone", ".", '.', 0},
      {"signed point alone", "-.", '.', 0},
      {"comma alone with comma separator", ",", ',', 0},
      {"comma with point separator", "3,7", '.', std::nullopt},
      {"point with comma separator", "3.7", ',', std::nullopt},
      {"comma decimals", "3,7", ',', 3},
      {"two separators", "1.2.3", '.', std::nullopt},
      {"thousands separator", "1,000", '.', std::nullopt},
      {"inf", "inf", '.', std::nullopt},
      {"nan", "nan", '.', std::nullopt},
      {"hexadecimal", "0x10", '.', std::nullopt},
      {"trailing letter", "12a", '.', std::nullopt},
      {"truncates positive", "12.9", '.', 12},
      {"truncates negative", "-3.7", '.', -3},
      {"negative below one", "-0.9", '.', 0},
      {"leading decimal point", ".5", '.', 0},
      {"trailing decimal point", "5.", '.', 5},
      {"leading zeros", "000123", '.', 123},
      {"exponent", "1e3", '.', 1000},
      {"capital exponent", "1E3", '.', 1000},
      {"exponent with plus", "1e+3", '.', 1000},
      {"fraction with exponent", "1.5e1", '.', 15},
      {"negative exponent", "123e-2", '.', 1},
      {"exponent after point alone", ".e5", '.', 0},
      {"exponent without digits", "1e", '.', std::nullopt},
      {"exponent sign without digits", "1e-", '.', std::nullopt},
      {"exponent without mantissa", "e5", '.', std::nullopt},
      {"space before exponent", "1 e3", '.', std::nullopt},
      {"fractional exponent", "1e1.5", '.', std::nullopt},
      {"largest", "9223372036854775807", '.', INT64_MAX},
      {"largest plus one", "9223372036854775808", '.', std::nullopt},
      {"smallest", "-9223372036854775808", '.', INT64_MIN},
      {"smallest minus one", "-9223372036854775809", '.', std::nullopt},
      {"largest with fraction", "9223372036854775807.999", '.', INT64_MAX},
      {"largest as exponent", "9.223372036854775807e18", '.', INT64_MAX},
      {"twenty digits", "10000000000000000000", '.', std::nullopt},
      {"huge exponent", "1e999999999", '.', std::nullopt},
      {"exponent beyond 64 bits", "1e99999999999999999999999", '.', std::nullopt},
      {"zero with huge exponent", "0e999999999", '.', 0},
      {"tiny with negative exponent", "0.0000000000000000000001e-9999", '.', 0},
      {"huge negative exponent", "5e-99999999999999999999999", '.', 0},
      {"many digits truncated", "123.99999999999999999999999999999", '.', 123},
      {"long zero run before digits", "0." + std::string(5000, '0') + "1e5002", '.', 10},
      {"long integer part", "1" + std::string(30, '0') + "e-30", '.', 1},
  };
  for (const TInt64Case& row : cases) {
    SCOPED_TRACE(row.Name);
    TFormatSettings settings = PointSettings();
    settings.DecimalSeparator = row.Separator;
    EXPECT_EQ(rt::DecimalTextToInt64(row.Text, settings), row.Expected) << '"' << row.Text << '"';
  }
}

struct TFixed3Case {
  const char* Name;
  std::string Text;
  char Separator;
  // Written with the row's separator, which the input must use as well: with a comma, 3,25 becomes
  // 3,250 and 3.25 is refused.
  std::optional<std::string> Expected;
};

// Rounding happens twice: to 18 significant digits, then half away from zero to three decimals.
// 0.0004 followed by 18 nines has 9 as its 19th digit, so it becomes 0.0005 and ends as 0.001.
// With a 4 in that place it stays below the half and gives 0.000. A single rounding would give
// 0.000 for both.
TEST(DecimalTextToFixed3, RoundingZeroExponentFormAndRange) {
  // From 1e18 on the text takes an exponent form with up to fifteen significant digits and no
  // trailing zeros. The first rounding can lead there: 999999999999999999.5 has 19 digits and
  // rounds up to 1E18. Cutting to fifteen digits can carry as well, so 9.999999999999999e30, with
  // sixteen nines, becomes 1E31. A result of zero drops its sign.
  const TFixed3Case cases[] = {
      {"integer", "2", '.', "2.000"},
      {"integer with comma separator", "2", ',', "2,000"},
      {"comma input", "3,25", ',', "3,250"},
      {"point input rejected with comma", "3.25", ',', std::nullopt},
      {"negative", "-12.5", '.', "-12.500"},
      {"below one keeps a zero", ".5", '.', "0.500"},
      {"zero", "0", '.', "0.000"},
      {"point alone", ".", '.', "0.000"},
      {"half rounds up", "2.0005", '.', "2.001"},
      {"negative half rounds away", "-2.0005", '.', "-2.001"},
      {"below half rounds down", "2.00049", '.', "2.000"},
      {"just below half", "0.0004999", '.', "0.000"},
      {"carry through nines", "9.9995", '.', "10.000"},
      {"negative carry", "-99.9996", '.', "-100.000"},
      {"rounded at 18 digits first", "1.99999999999999999999", '.', "2.000"},
      {"19th digit rounds up to the half", "0.0004" + std::string(18, '9'), '.', "0.001"},
      {"19th digit below five stays below", "0.0004" + std::string(17, '9') + "4", '.', "0.000"},
      {"negative zero", "-0", '.', "0.000"},
      {"negative rounds to zero", "-0.0001", '.', "0.000"},
      {"negative half to zero boundary", "-0.0005", '.', "-0.001"},
      {"exponent input", "1.5e2", '.', "150.000"},
      {"just below exponent form", "999999999999999999", '.', "999999999999999999.000"},
      {"rounds into exponent form", "999999999999999999.5", '.', "1E18"},
      {"exponent form", "1e18", '.', "1E18"},
      {"negative exponent form", "-1.5e20", '.', "-1.5E20"},
      {"fifteen significant digits", "123456789012345678901", '.', "1.23456789012346E20"},
      {"exponent form with comma", "1.5e20", ',', std::nullopt},
      {"exponent form comma separator", "1,5e20", ',', "1,5E20"},
      {"fifteen digits carry", "9.999999999999999e30", '.', "1E31"},
      {"largest extended", "1.18973149535723176e4932", '.', "1.18973149535723E4932"},
      {"beyond extended", "1.2e4932", '.', std::nullopt},
      {"far beyond extended", "1e999999999", '.', std::nullopt},
      {"below smallest extended", "1e-5000", '.', "0.000"},
      {"tab rejected", "2\t", '.', std::nullopt},
      {"empty rejected", "", '.', std::nullopt},
      {"spaces around", "  2.5  ", '.', "2.500"},
  };
  for (const TFixed3Case& row : cases) {
    SCOPED_TRACE(row.Name);
    TFormatSettings settings = PointSettings();
    settings.DecimalSeparator = row.Separator;
    EXPECT_EQ(rt::DecimalTextToFixed3(row.Text, settings), row.Expected) << '"' << row.Text << '"';
  }
}

// The sign cannot be left to the whole part: -5 / 10 is 0 in C++, which would lose the minus of
// -0.5. The smallest int32 has no positive counterpart, so negating it in 32 bits would overflow.
TEST(TenthsToText, OneDecimalExactly) {
  const struct {
    const char* Name;
    std::int32_t Tenths;
    char Separator;
    std::string Expected;
  } cases[] = {
      {"rating", 75, '.', "7.5"},
      {"zero", 0, '.', "0.0"},
      {"whole", 70, '.', "7.0"},
      {"negative below one", -5, '.', "-0.5"},
      {"negative", -15, '.', "-1.5"},
      {"comma", 75, ',', "7,5"},
      {"largest", INT32_MAX, '.', "214748364.7"},
      {"smallest", INT32_MIN, '.', "-214748364.8"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    TFormatSettings settings = PointSettings();
    settings.DecimalSeparator = row.Separator;
    EXPECT_EQ(rt::TenthsToText(row.Tenths, settings), row.Expected);
  }
}

// ---------------------------------------------------------------- langinfo

TEST(FormatSettingsFromLanginfo, DerivesSeparatorsAndPattern) {
  // A pattern is taken over when it holds day, month and year once each and no other field. %e and
  // %-d become a single letter, and %y is widened to yyyy. A single-character separator shared by
  // the fields is kept and spaces around it go, so "%Y. %m. %d." gives yyyy.mm.dd. Longer
  // separators keep the order of the fields but turn into '/'. Other patterns fall back to
  // mm/dd/yyyy, such as "%d.%m/%Y" with its two different separators.
  const struct {
    const char* Name;
    std::string DateFormat;
    std::string Radix;
    // Judged apart from the date pattern: for "%d.%m" with a comma the date part falls back, yet
    // the comma stays. A radix of several bytes, or a digit, gives a point.
    char DecimalSeparator;
    char DateSeparator;
    std::string ShortDateFormat;
  } cases[] = {
      {"C", "%m/%d/%y", ".", '.', '/', "mm/dd/yyyy"},
      {"en_US", "%m/%d/%Y", ".", '.', '/', "mm/dd/yyyy"},
      {"de_DE", "%d.%m.%Y", ",", ',', '.', "dd.mm.yyyy"},
      {"ISO", "%Y-%m-%d", ".", '.', '-', "yyyy-mm-dd"},
      {"ISO shorthand", "%F", ".", '.', '-', "yyyy-mm-dd"},
      {"C shorthand", "%D", ".", '.', '/', "mm/dd/yyyy"},
      {"space padded day", "%e.%m.%Y", ",", ',', '.', "d.mm.yyyy"},
      {"unpadded fields", "%-d/%-m/%Y", ".", '.', '/', "d/m/yyyy"},
      {"spaces around separators", "%Y. %m. %d.", ",", ',', '.', "yyyy.mm.dd"},
      {"empty pattern", "", ".", '.', '/', "mm/dd/yyyy"},
      {"two fields", "%d.%m", ",", ',', '/', "mm/dd/yyyy"},
      {"repeated field", "%d.%d.%Y", ".", '.', '/', "mm/dd/yyyy"},
      {"mixed separators", "%d.%m/%Y", ".", '.', '/', "mm/dd/yyyy"},
      // Separators longer than one character: the order is kept, '/' separates.
      {"ja_JP", "%Y\u5E74%m\u6708%d\u65E5", ".", '.', '/', "yyyy/mm/dd"},
      {"zh_CN", "%Y\u5E74%m\u6708%d\u65E5", ".", '.', '/', "yyyy/mm/dd"},
      {"ko_KR", "%Y\uB144 %m\uC6D4 %d\uC77C", ".", '.', '/', "yyyy/mm/dd"},
      {"day first, long separators", "%d\u65E5%m\u6708%Y", ",", ',', '/', "dd/mm/yyyy"},
      {"one long, one short separator", "%d -- %m.%Y", ".", '.', '/', "dd/mm/yyyy"},
      {"unpadded with long separators", "%-m\u6708%-d\u65E5%Y", ".", '.', '/', "m/d/yyyy"},
      {"no separator at all", "%Y%m%d", ".", '.', '/', "mm/dd/yyyy"},
      {"time in pattern", "%d.%m.%Y %H", ".", '.', '/', "mm/dd/yyyy"},
      {"dangling percent", "%d.%m.%", ".", '.', '/', "mm/dd/yyyy"},
      {"multi-byte radix", "%d.%m.%Y", "\xd9\xab", '.', '.', "dd.mm.yyyy"},
      {"empty radix", "%m/%d/%y", "", '.', '/', "mm/dd/yyyy"},
      {"digit radix", "%m/%d/%y", "5", '.', '/', "mm/dd/yyyy"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    const TFormatSettings settings = rt::FormatSettingsFromLanginfo(row.DateFormat, row.Radix);
    EXPECT_EQ(settings.DecimalSeparator, row.DecimalSeparator);
    EXPECT_EQ(settings.DateSeparator, row.DateSeparator);
    EXPECT_EQ(settings.ShortDateFormat, row.ShortDateFormat);
    // Zero means that no year is set, and TextToDate then uses the clock's.
    EXPECT_EQ(settings.CurrentYear, 0);
  }
}

TEST(FormatSettings, TestProcessRunsInTheCLocale) {
  const TFormatSettings& settings = rt::FormatSettings();
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.DateSeparator, '/');
  EXPECT_EQ(settings.ShortDateFormat, "mm/dd/yyyy");
  // The same address twice: the process has one settings object, not a new one for each call.
  EXPECT_EQ(&settings, &rt::FormatSettings());
}

// Read from a named locale without touching the process's: the locales
// here are the ones scripts/install-deps.sh generates.
TEST(FormatSettingsOfLocale, ReadsNamedLocalesOnly) {
  const struct {
    const char* Locale;
    char DecimalSeparator;
    char DateSeparator;
    std::string ShortDateFormat;
  } cases[] = {
      {"C", '.', '/', "mm/dd/yyyy"},           {"C.UTF-8", '.', '/', "mm/dd/yyyy"},
      {"en_US.UTF-8", '.', '/', "mm/dd/yyyy"}, {"de_DE.UTF-8", ',', '.', "dd.mm.yyyy"},
      {"ja_JP.UTF-8", '.', '/', "yyyy/mm/dd"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Locale);
    const TFormatSettings settings = rt::FormatSettingsOfLocale(row.Locale);
    EXPECT_EQ(row.DecimalSeparator, settings.DecimalSeparator);
    EXPECT_EQ(row.DateSeparator, settings.DateSeparator);
    EXPECT_EQ(row.ShortDateFormat, settings.ShortDateFormat);
  }
  // With a null locale setlocale only reports the current one, so this shows that loading the
  // named locales did not change the process's.
  EXPECT_STREQ("C", setlocale(LC_ALL, nullptr));
  EXPECT_EQ('.', rt::FormatSettings().DecimalSeparator);
}

TEST(FormatSettingsOfLocale, ALocaleNotInstalledIsNamed) {
  for (const std::string name : {"xx_NO.UTF-8", "", "../../etc/passwd"}) {
    SCOPED_TRACE(name);
    try {
      rt::FormatSettingsOfLocale(name);
      ADD_FAILURE() << "no failure";
    } catch (const rt::ELocaleNotInstalled& failure) {
      EXPECT_EQ("Locale \"" + name + "\" is not installed; `locale -a` lists the installed ones", failure.Message);
    }
  }
}

TEST(FormatSettings, UseFormatSettingsReplacesTheProcesssOwn) {
  // This must be a copy. FormatSettings returns a reference to the shared object, and a reference
  // kept here could show the replacement, leaving nothing to restore.
  const TFormatSettings own = rt::FormatSettings();
  rt::UseFormatSettings(CommaSettings());
  EXPECT_EQ(',', rt::FormatSettings().DecimalSeparator);
  EXPECT_EQ("dd.mm.yyyy", rt::FormatSettings().ShortDateFormat);
  // Later code in this process reads the same settings. A failed EXPECT does not end the test, so
  // this line is still reached.
  rt::UseFormatSettings(own);
}

// ---------------------------------------------------------------- dates

struct TDateCase {
  const char* Name;
  std::string Text;
  TFormatSettings Settings;
  // Days from 30 December 1899, which is 0; earlier dates are negative.
  std::optional<std::int32_t> Expected;
};

TEST(TextToDate, OrdersWindowsAndInvalidDates) {
  const TFormatSettings mdy = PointSettings();
  const TFormatSettings dmy = CommaSettings();
  const TFormatSettings ymd = IsoSettings();
  // A two-digit year falls in the hundred years that start fifty before the current one. For 2026
  // these are 1976 to 2075, so 76 is 1976 and 75 is 2075; for 1990 they start at 1940, so 40 is
  // 1940. Three and four digits are taken as they stand: 076 is the year 76.
  TFormatSettings otherCentury = mdy;
  otherCentury.CurrentYear = 1990;
  // The pattern sets the order of the numbers, so 5/4 is 4 May with the month first (46146) and
  // 5.4 is 5 April with the day first (46117), both in 2026. Spaces may precede a number or end
  // the text, but not precede a separator. One trailing separator is accepted, two are not. 1900
  // has no leap day, so its 1 March is 2 + 31 + 28 = 61.
  const TDateCase cases[] = {
      {"m/d/y", "3/15/2023", mdy, 45000},
      {"d.m.y", "15.3.2023", dmy, 45000},
      {"y-m-d", "2023-03-15", ymd, 45000},
      {"day zero", "12/30/1899", mdy, 0},
      {"day one", "12/31/1899", mdy, 1},
      {"1 Jan 1900", "1/1/1900", mdy, 2},
      {"1900 is no leap year", "2/29/1900", mdy, std::nullopt},
      {"1 Mar 1900", "3/1/1900", mdy, 61},
      {"before day zero", "12/29/1899", mdy, -1},
      {"first year", "1/1/0001", mdy, -693593},
      {"last day", "12/31/9999", mdy, 2958465},
      {"year zero", "1/1/0000", mdy, std::nullopt},
      {"five-digit year", "1/1/10000", mdy, std::nullopt},
      {"two numbers m/d", "5/4", mdy, 46146},
      {"two numbers d.m", "5.4", dmy, 46117},
      {"two numbers y-m-d order", "5-4", ymd, 46146},
      {"two-digit year in window start", "5/4/76", mdy, 27884},
      {"two-digit year wraps ahead", "5/4/75", mdy, 64043},
      {"one-digit year", "5/4/0", mdy, 36650},
      {"two zeros year", "5/4/00", mdy, 36650},
      {"window follows current year", "5/4/40", otherCentury, 14735},
      {"three-digit year as is", "1/2/076", mdy, -666199},
      {"four-digit year as is", "1/1/0100", mdy, -657434},
      {"y-m-d two-digit year", "76-5-4", ymd, 27884},
      {"leap day", "2/29/2024", mdy, 45351},
      {"leap day in 2000", "29.2.2000", dmy, 36585},
      {"no leap day", "2/29/2023", mdy, std::nullopt},
      {"month 13", "13/1/2023", mdy, std::nullopt},
      {"month 0", "0/1/2023", mdy, std::nullopt},
      {"day 0", "1/0/2023", mdy, std::nullopt},
      {"day 32", "1/32/2023", mdy, std::nullopt},
      {"April 31", "4/31/2023", mdy, std::nullopt},
      {"huge day", "1/99999999999999999999/2023", mdy, std::nullopt},
      {"spaces before numbers", "  3/ 15/ 2023", mdy, 45000},
      {"trailing separator", "3/15/2023/", mdy, 45000},
      {"trailing separator and spaces", "3/15/2023/  ", mdy, 45000},
      {"trailing spaces", "3/15/2023  ", mdy, 45000},
      {"two numbers trailing separator", "5/4/ ", mdy, 46146},
      {"space before separator", "3 /15/2023", mdy, std::nullopt},
      {"two trailing separators", "3/15/2023//", mdy, std::nullopt},
      {"four numbers", "3/15/2023/1", mdy, std::nullopt},
      {"one number", "15", mdy, std::nullopt},
      {"one number and separator", "15/", mdy, std::nullopt},
      {"empty", "", mdy, std::nullopt},
      {"other separator", "3.15.2023", mdy, std::nullopt},
      {"month name", "15.Mar.2023", dmy, std::nullopt},
      {"with time", "3/15/2023 10:00", mdy, std::nullopt},
      {"sign", "+3/15/2023", mdy, std::nullopt},
      {"tab", "\t3/15/2023", mdy, std::nullopt},
      {"leading separator", "/3/15/2023", mdy, std::nullopt},
  };
  for (const TDateCase& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(rt::TextToDate(row.Text, row.Settings), row.Expected) << '"' << row.Text << '"';
  }
}

TEST(TextToDate, TwoNumbersUseTheClockYearWhenNoneIsSet) {
  TFormatSettings settings = IsoSettings();
  settings.CurrentYear = 0;
  const std::optional<std::int32_t> day = rt::TextToDate("1-1", settings);
  ASSERT_TRUE(day.has_value());
  // 1 January of a year from 2020 to 2200 on the machine's clock.
  EXPECT_GE(*day, 43831);
  EXPECT_LE(*day, 109575);
  // The year depends on the clock, so its four characters are cut off before comparing.
  EXPECT_EQ(rt::DateToText(*day, settings).substr(4), "-01-01");
}

// The pattern gives the order and width of the fields, and its other characters are written as
// DateSeparator. Day 36894 is 3 January 2001, so d/m/yyyy gives 3/1/2001 and dd/mm/yy gives
// 03/01/01. Dates exist from day -693593 to day 2958465, the years 1 to 9999, and the rows just
// past either end must not yield one.
TEST(DateToText, PatternsAndOutOfRange) {
  const struct {
    const char* Name;
    std::int32_t Day;
    std::string Pattern;
    char Separator;
    std::string Expected;
  } cases[] = {
      {"mm/dd/yyyy", 45000, "mm/dd/yyyy", '/', "03/15/2023"},
      {"dd.mm.yyyy", 45000, "dd.mm.yyyy", '.', "15.03.2023"},
      {"yyyy-mm-dd", 45000, "yyyy-mm-dd", '-', "2023-03-15"},
      {"unpadded", 36894, "d/m/yyyy", '/', "3/1/2001"},
      {"two-digit fields padded", 36894, "dd/mm/yy", '/', "03/01/01"},
      {"pattern letters in capitals", 36894, "DD/MM/YYYY", '/', "03/01/2001"},
      {"other characters become the separator", 45000, "dd/mm/yyyy", '.', "15.03.2023"},
      {"first year padded", -693593, "mm/dd/yyyy", '/', "01/01/0001"},
      {"last day", 2958465, "mm/dd/yyyy", '/', "12/31/9999"},
      {"day zero", 0, "yyyy-mm-dd", '-', "1899-12-30"},
      {"before the first year", -693594, "mm/dd/yyyy", '/', ""},
      {"after the last year", 2958466, "mm/dd/yyyy", '/', ""},
      {"smallest int32", INT32_MIN, "mm/dd/yyyy", '/', ""},
      {"largest int32", INT32_MAX, "mm/dd/yyyy", '/', ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    const TFormatSettings settings{'.', row.Separator, row.Pattern, 2026};
    EXPECT_EQ(rt::DateToText(row.Day, settings), row.Expected);
  }
}

TEST(DateText, EveryDayOfTheCalendarRoundTrips) {
  const TFormatSettings settingsList[] = {PointSettings(), CommaSettings(), IsoSettings()};
  for (const TFormatSettings& settings : settingsList) {
    SCOPED_TRACE(settings.ShortDateFormat);
    int failures = 0;
    // IsoSettings, recognised by its '-', goes through each of the 3652059 days, the other two
    // through every seventh. The loop ends at five failures, so a broken conversion does not flood
    // the output.
    for (std::int32_t day = -693593; day <= 2958465 && failures < 5; day += settings.DateSeparator == '-' ? 1 : 7) {
      const std::string text = rt::DateToText(day, settings);
      if (rt::TextToDate(text, settings) != day) {
        ADD_FAILURE() << "day " << day << " gives \"" << text << "\"";
        ++failures;
      }
    }
  }
}

// ------------------------------------------------- dates told as written

bool ConvertsToItself(const std::string& text, const TFormatSettings& settings) {
  const std::optional<std::int32_t> day = rt::TextToDate(text, settings);
  // Being readable is not enough: under mm/dd/yyyy 3/15/2023 is a valid date but is written back
  // as 03/15/2023. The check of `day` comes first because a refused text has no value to
  // dereference.
  return day && rt::DateToText(*day, settings) == text;
}

const TFormatSettings Unpadded{'.', '/', "d/m/yyyy", 2026};
const TFormatSettings Capitals{'.', '/', "MM/DD/YYYY", 2026};
// Pattern characters other than the letters are written as the separator.
const TFormatSettings OtherPatternCharacter{'.', '-', "dd/mm/yyyy", 2026};
// Writing loses the century and, with the year at 0, reading picks one by the clock.
const TFormatSettings TwoDigitYear{'.', '/', "mm/dd/yy", 0};
const TFormatSettings YearInTheMiddle{'.', '/', "mm/yyyy/dd", 2026};
const TFormatSettings DoubledSeparator{'.', '.', "dd..mm..yyyy", 2026};
// The separator cannot be told from the digits around it: 15 March 2023 is written 1500302023,
// that is 15, 0, 03, 0, 2023.
const TFormatSettings DigitSeparator{'.', '0', "dd/mm/yyyy", 2026};

TEST(IsWrittenDate, TellsOnlyTextsThatConvertToThemselves) {
  const TFormatSettings mdy = PointSettings();
  const TFormatSettings dmy = CommaSettings();
  const TFormatSettings ymd = IsoSettings();
  const struct {
    const char* Name;
    std::string Text;
    TFormatSettings Settings;
    bool Known;
  } cases[] = {
      {"m/d/y as written", "03/15/2023", mdy, true},
      {"d.m.y as written", "15.03.2023", dmy, true},
      {"y-m-d as written", "2023-03-15", ymd, true},
      {"unpadded, one digit", "3/1/2001", Unpadded, true},
      {"unpadded, two digits", "31/12/2001", Unpadded, true},
      {"unpadded with a leading zero", "03/1/2001", Unpadded, false},
      {"padded without its zero", "3/15/2023", mdy, false},
      {"capitals in the pattern", "03/15/2023", Capitals, true},
      {"the separator, not the pattern's character", "15-03-2023", OtherPatternCharacter, true},
      {"the pattern's character", "15/03/2023", OtherPatternCharacter, false},
      {"first year", "01/01/0001", mdy, true},
      {"last day", "12/31/9999", mdy, true},
      {"year zero", "01/01/0000", mdy, false},
      {"five-digit year", "01/01/10000", mdy, false},
      {"three-digit year", "01/01/999", mdy, false},
      {"leap day", "02/29/2024", mdy, true},
      {"leap day of a 400th year", "29.02.2000", dmy, true},
      {"1900 is no leap year", "02/29/1900", mdy, false},
      {"April 31", "04/31/2023", mdy, false},
      {"month 13", "13/01/2023", mdy, false},
      {"day 00", "01/00/2023", mdy, false},
      {"day and month swapped", "15/03/2023", mdy, false},
      {"trailing separator", "03/15/2023/", mdy, false},
      {"leading space", " 03/15/2023", mdy, false},
      {"trailing space", "03/15/2023 ", mdy, false},
      {"two numbers", "03/15", mdy, false},
      {"empty", "", mdy, false},
      {"another separator", "03.15.2023", mdy, false},
      {"sign", "+03/15/2023", mdy, false},
      {"two-digit year, placed by the clock", "03/15/23", TwoDigitYear, false},
      {"four-digit year where two are written", "03/15/2023", TwoDigitYear, false},
      {"one separator where two are written", "15.03.2023", DoubledSeparator, false},
      {"written in another order than read", "03/2023/15", YearInTheMiddle, false},
      {"separator of two characters", "15..03..2023", DoubledSeparator, false},
      {"a digit as separator", "1500302023", DigitSeparator, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(rt::IsWrittenDate(row.Text, row.Settings), row.Known);
    // Refused rows are not checked further, because a refusal does not mean that the conversions
    // fail. Under mm/dd/yy, 03/15/23 reads as 15 March of a year ending in 23 and is written back
    // the same, yet its row expects false.
    if (row.Known) {
      EXPECT_TRUE(ConvertsToItself(row.Text, row.Settings));
    }
  }
}

// Every day of the calendar as written, some days in every pattern's
// writing and changed in one place, and every short text of date
// characters: what is told converts to itself, and every date written in
// a pattern that can be told is told.
TEST(IsWrittenDate, AgreesWithConvertingAcrossTheCalendar) {
  const struct {
    TFormatSettings Settings;
    // True demands a yes for each sampled date written in this pattern, false demands a no.
    bool ToldAsWritten;
  } patterns[] = {
      {PointSettings(), true},
      {CommaSettings(), true},
      {IsoSettings(), true},
      {Unpadded, true},
      {TFormatSettings{',', '/', "m/d/yyyy", 0}, true},
      {Capitals, true},
      {OtherPatternCharacter, true},
      {TFormatSettings{'.', '.', "yyyy.mm.dd", 0}, true},
      {TFormatSettings{'.', ' ', "dd mm yyyy", 0}, true},
      {TwoDigitYear, false},
      {YearInTheMiddle, false},
      {DoubledSeparator, false},
      {DigitSeparator, false},
  };
  // Grows by length: the empty text gives 8 texts of one character, these give 64 of two, and so
  // on up to five characters, 37449 texts with the empty one.
  std::vector<std::string> shortTexts = {""};
  for (std::size_t begin = 0, length = 1; length <= 5; ++length) {
    // `begin` and `end` bracket the texts of the previous length. `end` is read before the inner
    // loop appends, or that loop would chase its own additions.
    const std::size_t end = shortTexts.size();
    for (std::size_t i = begin; i < end; ++i)
      for (const char c : std::string("0129/.- ")) shortTexts.push_back(shortTexts[i] + c);
    begin = end;
  }
  std::vector<std::string> nearTexts;
  for (const auto& pattern : patterns) {
    for (std::int32_t day = -693593; day <= 2958465; day += 1709) {
      const std::string text = rt::DateToText(day, pattern.Settings);
      nearTexts.push_back(text);
      // `at` runs one past the last character so that insertion also covers the end; replacing and
      // deleting stop before it. A ten-character date gives 11 * 8 insertions, 10 * 8 replacements
      // and 10 deletions, 178 variants in all.
      for (std::size_t at = 0; at <= text.size(); ++at) {
        for (const char c : std::string("0159/.- ")) {
          nearTexts.push_back(text.substr(0, at) + c + text.substr(at));
          if (at < text.size()) nearTexts.push_back(text.substr(0, at) + c + text.substr(at + 1));
        }
        if (at < text.size()) nearTexts.push_back(text.substr(0, at) + text.substr(at + 1));
      }
    }
  }
  // The altered texts of all patterns are tried under each pattern, so a date in one style is also
  // met by the settings of another.
  for (const auto& pattern : patterns) {
    const TFormatSettings& settings = pattern.Settings;
    SCOPED_TRACE(settings.ShortDateFormat + " with '" + settings.DateSeparator + "'");
    int failures = 0;
    const auto check = [&](const std::string& text) {
      // Only a wrong yes counts here. The test of `failures` comes first, so after five reports
      // the remaining texts cost no conversions.
      if (failures < 5 && rt::IsWrittenDate(text, settings) && !ConvertsToItself(text, settings)) {
        ADD_FAILURE() << "\"" << text << "\" told as written";
        ++failures;
      }
    };
    for (std::int32_t day = -693593; day <= 2958465; day += 17) {
      const std::string text = rt::DateToText(day, settings);
      // Unlike `check`, this also catches a wrong no. `failures` rises on a mismatch alone,
      // because && stops before it otherwise, and it goes on rising past five without further
      // reports. The count is shared with `check`, so five failures here silence the two loops
      // below for this pattern.
      if (rt::IsWrittenDate(text, settings) != pattern.ToldAsWritten && failures++ < 5) {
        ADD_FAILURE() << "\"" << text << "\" of day " << day << " not told as expected";
      }
    }
    for (const std::string& text : nearTexts) check(text);
    for (const std::string& text : shortTexts) check(text);
  }
}

}  // namespace
