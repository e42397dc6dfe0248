#pragma once
// The user's number and date conventions, read once from the process's
// locale (nl_langinfo; the global locale is never changed here), and the
// conversions that follow them. Numbers never go through printf/strtod,
// whose behaviour follows the global locale.

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/exceptions.h"

namespace rt {

struct TFormatSettings {
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  // Pattern letters, in either case: d/dd day, m/mm month (one letter: no
  // leading zero), yy/yyyy year; other characters are written as the date
  // separator. The first letter decides the order in which dates are read.
  // Example: "dd/mm/yyyy".
  std::string ShortDateFormat = "mm/dd/yyyy";
  // The year two-digit years are placed around, and the year used for
  // dates given with two numbers. 0 means the current year from the clock.
  int CurrentYear = 0;
};

// The process's settings: taken from the locale the first time they are
// asked for, unless UseFormatSettings came first. The C/POSIX locale gives
// '.', '/' and "mm/dd/yyyy"; the year is always written with four digits.
const TFormatSettings& FormatSettings();
// From now on FormatSettings() gives `settings`, for a catalog written in
// other conventions than the process's own.
void UseFormatSettings(const TFormatSettings& settings);

// "Locale \"%s\" is not installed; `locale -a` lists the installed ones"
class ELocaleNotInstalled : public Exception {
public:
  explicit ELocaleNotInstalled(const std::string& name);
};

// The settings of the installed locale `name` ("de_DE.UTF-8"), read with
// newlocale and nl_langinfo_l: the process's own locale is not touched.
TFormatSettings FormatSettingsOfLocale(const std::string& name);
// Settings derived from an nl_langinfo-style date pattern ("%d.%m.%Y") and
// radix character; exposed so the derivation can be tested.
TFormatSettings FormatSettingsFromLanginfo(const std::string& dateFormat, const std::string& radix);

// Decimal text: optional leading spaces, one sign, digits with at most one
// decimal separator (the separator alone reads as 0), an optional exponent
// (E/e, sign, digits), optional trailing spaces, nothing else.
// Whole part truncated towards zero; nullopt when it does not parse or does
// not fit 64 bits.
std::optional<std::int64_t> DecimalTextToInt64(const std::string& text, const TFormatSettings& settings = FormatSettings());
// The same text formatted "#0.000": half away from zero on the value's
// 18-significant-digit form, no negative zero, exponent form (up to 15
// significant digits, "1E18") from 10^18. nullopt when it does not parse.
std::optional<std::string> DecimalTextToFixed3(const std::string& text, const TFormatSettings& settings = FormatSettings());

// Day numbers count from 30 December 1899 (day 0).
// Two or three numbers separated by the date separator, in the pattern's
// order; a two-digit year lies within 50 years before to 49 after the
// current year; nullopt when it does not parse or is no valid date.
std::optional<std::int32_t> TextToDate(const std::string& text, const TFormatSettings& settings = FormatSettings());
// The day number in the short date format; empty outside the years 1 to 9999.
std::string DateToText(std::int32_t dayNumber, const TFormatSettings& settings = FormatSettings());

// `tenths` / 10 with one decimal ("#0.0"): 75 -> "7.5", -5 -> "-0.5".
std::string TenthsToText(std::int32_t tenths, const TFormatSettings& settings = FormatSettings());

}  // namespace rt
