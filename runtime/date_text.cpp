#include "runtime/date_text.h"

#include <time.h>

#include <array>
#include <cctype>
#include <charconv>
#include <chrono>

#include "runtime/locale_settings.h"

namespace rt {

namespace {

enum class TDateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The first pattern letter decides, as "mm/dd/yyyy" or "yyyy-mm-dd" read.
TDateOrder DateOrderOf(const std::string& pattern) {
  for (const char c : pattern) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 'd': return TDateOrder::DayMonthYear;
      case 'm': return TDateOrder::MonthDayYear;
      case 'y': return TDateOrder::YearMonthDay;
      default: break;
    }
  }
  return TDateOrder::MonthDayYear;
}

// Day 0 is 30 December 1899.
constexpr std::chrono::sys_days DayZero = std::chrono::sys_days(std::chrono::year(1899) / 12 / 30);
constexpr std::int64_t FirstDay = (std::chrono::sys_days(std::chrono::year(1) / 1 / 1) - DayZero).count();
constexpr std::int64_t LastDay = (std::chrono::sys_days(std::chrono::year(9999) / 12 / 31) - DayZero).count();

// Asked again only when the clock's second changes: a load asks once per
// date, and localtime_r costs more than the rest of the date.
std::int64_t ClockYear() {
  thread_local bool known = false;
  thread_local time_t second = 0;
  thread_local std::int64_t year = 0;
  const time_t now = time(nullptr);
  if (known && now == second) return year;
  tm local{};
  // 2000 for a clock beyond any calendar.
  year = localtime_r(&now, &local) == nullptr ? 2000 : static_cast<std::int64_t>(local.tm_year) + 1900;
  second = now;
  known = true;
  return year;
}

// One or two digits name the year in the hundred years from
// currentYear - 50 to currentYear + 49.
std::int64_t WindowedYear(std::int64_t twoDigits, std::int64_t currentYear) {
  const std::int64_t windowStart = currentYear - 50;
  const std::int64_t centuryOffset = ((windowStart % 100) + 100) % 100;
  std::int64_t year = windowStart - centuryOffset + twoDigits;
  if (year < windowStart) year += 100;
  return year;
}

struct TDateNumber {
  std::int64_t Value = 0;
  std::size_t DigitCount = 0;
};

// Larger numbers are no day, month or year; stopping here avoids overflow.
constexpr std::int64_t NumberLimit = 100'000;

// A day of the Gregorian calendar in the years 1 to 9999.
bool IsDate(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  constexpr std::array<std::int64_t, 12> MonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return day <= MonthDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leapYear ? 1 : 0);
}

std::optional<std::int32_t> DayNumberOf(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (!IsDate(year, month, day)) return std::nullopt;
  const std::chrono::year_month_day date(std::chrono::year(static_cast<int>(year)),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day)));
  return static_cast<std::int32_t>((std::chrono::sys_days(date) - DayZero).count());
}

void AppendNumber(std::string& text, unsigned number, std::size_t minimumDigits) {
  std::array<char, 12> buffer{};
  const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
  const auto digitCount = static_cast<std::size_t>(end - buffer.data());
  if (digitCount < minimumDigits) text.append(minimumDigits - digitCount, '0');
  text.append(buffer.data(), digitCount);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(const std::string& text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
}

// Takes the digits at `i`.
TDateNumber TakeNumber(const std::string& text, std::size_t& i) {
  TDateNumber number;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    ++number.DigitCount;
    if (number.Value < NumberLimit) number.Value = number.Value * 10 + (text[i] - '0');
  }
  return number;
}

struct TDateNumbers {
  std::array<TDateNumber, 3> Items;
  std::size_t Count = 0;
};

// Two or three numbers parted by `separator`, with spaces around each and
// a separator after the last allowed; nothing for any other text.
std::optional<TDateNumbers> ScanDateNumbers(const std::string& text, char separator) {
  const std::size_t size = text.size();
  TDateNumbers numbers;
  std::size_t i = 0;
  for (;;) {
    SkipSpaces(text, i);
    if (i == size || !IsDigit(text[i])) return std::nullopt;
    numbers.Items[numbers.Count++] = TakeNumber(text, i);
    if (i == size || text[i] != separator) break;
    ++i;
    std::size_t next = i;
    SkipSpaces(text, next);
    if (numbers.Count == numbers.Items.size() || next == size || !IsDigit(text[next])) break;  // a trailing separator
    i = next;
  }
  SkipSpaces(text, i);
  if (i != size || numbers.Count < 2) return std::nullopt;
  return numbers;
}

// The fields of a short date format whose texts IsWrittenDate can tell,
// in the order written, and the digits each takes: 1 for one or two
// without a leading zero, else exactly that many.
struct TDateShape {
  std::array<char, 3> Letters{};
  std::array<std::size_t, 3> Digits{};
};

// DateToText groups the pattern's letters with std::tolower; d, m and y
// fold alike in every locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Five runs as DateToText groups them: a field, one other character, a
// field, one more, a field. A year field must write four digits: two are
// placed by the clock's year, which may change. Any other pattern has no
// shape.
std::optional<TDateShape> DateShapeOf(const std::string& pattern) {
  TDateShape shape;
  std::size_t runCount = 0;
  for (std::size_t i = 0; i < pattern.size(); ++runCount) {
    const char letter = LowerAscii(pattern[i]);
    std::size_t run = 1;
    while (i + run < pattern.size() && LowerAscii(pattern[i + run]) == letter) ++run;
    i += run;
    const bool field = letter == 'd' || letter == 'm' || letter == 'y';
    if (runCount % 2 == 1) {
      if (field || run != 1) return std::nullopt;
      continue;
    }
    if (!field || runCount > 4 || (letter == 'y' && run <= 2)) return std::nullopt;
    shape.Letters[runCount / 2] = letter;
    shape.Digits[runCount / 2] = letter == 'y' ? 4 : (run == 1 ? 1 : 2);
  }
  const std::string_view order(shape.Letters.data(), shape.Letters.size());
  if (runCount != 5 || (order != "dmy" && order != "mdy" && order != "ymd")) return std::nullopt;
  return shape;
}

// The load asks per value, with the same settings each time.
const std::optional<TDateShape>& DateShapeFor(const std::string& pattern) {
  thread_local std::string shaped;
  thread_local std::optional<TDateShape> shape;
  if (pattern != shaped) {
    shape = DateShapeOf(pattern);
    shaped = pattern;
  }
  return shape;
}

}  // namespace

std::optional<std::int32_t> TextToDate(const std::string& text, const TFormatSettings& settings) {
  const std::optional<TDateNumbers> scanned = ScanDateNumbers(text, settings.DateSeparator);
  if (!scanned) return std::nullopt;
  const std::array<TDateNumber, 3>& numbers = scanned->Items;

  const auto currentYear = [&] { return settings.CurrentYear != 0 ? settings.CurrentYear : ClockYear(); };
  const TDateOrder order = DateOrderOf(settings.ShortDateFormat);
  if (scanned->Count == 2) {
    if (order == TDateOrder::DayMonthYear) return DayNumberOf(currentYear(), numbers[1].Value, numbers[0].Value);
    return DayNumberOf(currentYear(), numbers[0].Value, numbers[1].Value);
  }

  const TDateNumber& day = numbers[order == TDateOrder::DayMonthYear ? 0 : (order == TDateOrder::MonthDayYear ? 1 : 2)];
  const TDateNumber& month = numbers[order == TDateOrder::MonthDayYear ? 0 : 1];
  const TDateNumber& year = numbers[order == TDateOrder::YearMonthDay ? 0 : 2];
  const std::int64_t fullYear = year.DigitCount <= 2 ? WindowedYear(year.Value, currentYear()) : year.Value;
  return DayNumberOf(fullYear, month.Value, day.Value);
}

// A day number outside the years 1 to 9999 has no text: the result is empty.
std::string DateToText(std::int32_t dayNumber, const TFormatSettings& settings) {
  if (dayNumber < FirstDay || dayNumber > LastDay) return {};
  const std::chrono::year_month_day date(DayZero + std::chrono::days(dayNumber));
  const unsigned year = static_cast<unsigned>(static_cast<int>(date.year()));
  const unsigned month = static_cast<unsigned>(date.month());
  const unsigned day = static_cast<unsigned>(date.day());

  const std::string& pattern = settings.ShortDateFormat;
  std::string text;
  for (std::size_t i = 0; i < pattern.size();) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
    std::size_t run = 1;
    while (i + run < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + run])) == letter) ++run;
    switch (letter) {
      case 'd': AppendNumber(text, day, run == 1 ? 1 : 2); break;
      case 'm': AppendNumber(text, month, run == 1 ? 1 : 2); break;
      case 'y':
        if (run <= 2) {
          AppendNumber(text, year % 100, 2);
        } else {
          AppendNumber(text, year, 4);
        }
        break;
      default: text.append(run, settings.DateSeparator); break;
    }
    i += run;
  }
  return text;
}

bool IsWrittenDate(std::string_view text, const TFormatSettings& settings) {
  const char separator = settings.DateSeparator;
  if (IsDigit(separator)) return false;
  const std::optional<TDateShape>& shape = DateShapeFor(settings.ShortDateFormat);
  if (!shape) return false;
  std::int64_t day = 0, month = 0, year = 0;
  std::size_t i = 0;
  for (std::size_t k = 0; k < shape->Letters.size(); ++k) {
    if (k > 0 && (i == text.size() || text[i++] != separator)) return false;
    const std::size_t start = i;
    std::int64_t value = 0;
    for (; i < text.size() && i - start < 4 && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    const std::size_t digitCount = i - start;
    const std::size_t wanted = shape->Digits[k];
    if (wanted == 1 ? digitCount == 0 || digitCount > 2 || text[start] == '0' : digitCount != wanted) return false;
    (shape->Letters[k] == 'd' ? day : shape->Letters[k] == 'm' ? month : year) = value;
  }
  return i == text.size() && IsDate(year, month, day);
}

}  // namespace rt
