#pragma once
// The user's number and date conventions, read once from the process's
// locale (nl_langinfo; the global locale is never changed here); the
// conversions that follow them are in decimal_text.h and date_text.h.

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

  friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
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

}  // namespace rt
