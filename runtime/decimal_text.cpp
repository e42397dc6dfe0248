#include "runtime/decimal_text.h"

#include <array>
#include <charconv>
#include <string_view>

#include "runtime/locale_settings.h"

namespace rt {

namespace {

// A decimal text held exactly, as 0.Digits x 10^PointPosition. Only the
// leading digits are kept: no conversion here looks past the 19th (the
// integer digits of a 64-bit value; 18 significant digits and the one that
// rounds them), so the size of the text never costs memory.
struct TDecimal {
  bool Negative = false;
  std::array<char, 20> Digits{};
  std::int64_t Count = 0;  // without leading or trailing zeros; 0 is the value zero
  std::int64_t PointPosition = 0;

  int DigitAt(std::int64_t index) const { return index >= 0 && index < Count ? Digits[index] - '0' : 0; }
};

// Past this every exponent overflows or vanishes alike; stopping here keeps
// the position arithmetic far from the 64-bit limits.
constexpr std::int64_t ExponentLimit = 1'000'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(const std::string& text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
}

// Takes a '+' or '-' at `i`; true for '-'.
bool TakeSign(const std::string& text, std::size_t& i) {
  if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
  return text[i++] == '-';
}

// Takes digits with at most one separator among them: their leading digits
// go to `value`, and `pointPosition` counts the integer digits (negative for
// the zeros after the separator). False when there is neither a digit nor
// a separator.
bool TakeMantissa(const std::string& text, std::size_t& i, char separator, TDecimal& value,
                  std::int64_t& pointPosition) {
  bool anyDigit = false;
  bool seenSeparator = false;
  bool seenNonZero = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == separator && !seenSeparator) {
      seenSeparator = true;
      continue;
    }
    if (!IsDigit(c)) break;
    anyDigit = true;
    if (!seenNonZero && c == '0') {
      if (seenSeparator) --pointPosition;
      continue;
    }
    seenNonZero = true;
    if (!seenSeparator) ++pointPosition;
    if (value.Count < static_cast<std::int64_t>(value.Digits.size())) value.Digits[value.Count++] = c;
  }
  return anyDigit || seenSeparator;
}

// Takes "E" or "e", a sign and digits: 0 when there is no 'E', nothing when
// it has no digits.
std::optional<std::int64_t> TakeExponent(const std::string& text, std::size_t& i) {
  if (i >= text.size() || (text[i] != 'E' && text[i] != 'e')) return 0;
  ++i;
  const bool negative = TakeSign(text, i);
  const std::size_t digitsStart = i;
  std::int64_t exponent = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (exponent < ExponentLimit) exponent = exponent * 10 + (text[i] - '0');
  }
  if (i == digitsStart) return std::nullopt;
  return negative ? -exponent : exponent;
}

std::optional<TDecimal> ParseDecimal(const std::string& text, char separator) {
  std::size_t i = 0;
  SkipSpaces(text, i);
  TDecimal value;
  value.Negative = TakeSign(text, i);
  std::int64_t pointPosition = 0;
  if (!TakeMantissa(text, i, separator, value, pointPosition)) return std::nullopt;
  const std::optional<std::int64_t> exponent = TakeExponent(text, i);
  if (!exponent) return std::nullopt;
  pointPosition += *exponent;
  SkipSpaces(text, i);
  if (i != text.size()) return std::nullopt;

  while (value.Count > 0 && value.Digits[value.Count - 1] == '0') --value.Count;
  value.PointPosition = value.Count == 0 ? 0 : pointPosition;
  return value;
}

// Half away from zero: on an exact decimal only the first dropped digit counts.
TDecimal RoundToSignificantDigits(TDecimal value, std::int64_t digits) {
  if (value.Count <= digits) return value;
  const bool roundUp = value.Digits[digits] >= '5';
  value.Count = digits;
  if (roundUp) {
    std::int64_t index = digits - 1;
    while (index >= 0 && value.Digits[index] == '9') value.Digits[index--] = '0';
    if (index < 0) {
      value.Digits[0] = '1';
      ++value.PointPosition;
    } else {
      ++value.Digits[index];
    }
  }
  while (value.Count > 0 && value.Digits[value.Count - 1] == '0') --value.Count;
  return value;
}

// The largest 80-bit extended value, 1.18973149535723176502e4932, in its
// 18-digit form. Magnitudes below the smallest extended value would read as
// zero, which "#0.000" shows as 0.000 anyway.
constexpr std::string_view LargestExtendedDigits = "118973149535723177";
constexpr std::int64_t LargestExtendedPointPosition = 4933;

bool ExceedsExtendedRange(const TDecimal& value) {
  if (value.Count == 0) return false;
  if (value.PointPosition != LargestExtendedPointPosition) return value.PointPosition > LargestExtendedPointPosition;
  return std::string_view(value.Digits.data(), static_cast<std::size_t>(value.Count)) > LargestExtendedDigits;
}

std::string IntegerText(std::int64_t number) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  return std::string(buffer.data(), result.ptr);
}

// d[.ddd]E<exponent>, for magnitudes of 10^18 and more.
std::string ExponentText(const TDecimal& value, char separator) {
  std::string text = value.Negative ? "-" : "";
  text += value.Digits[0];
  if (value.Count > 1) {
    text += separator;
    text.append(value.Digits.data() + 1, static_cast<std::size_t>(value.Count - 1));
  }
  text += 'E';
  text += IntegerText(value.PointPosition - 1);
  return text;
}

// "#0.000" for magnitudes below 10^18 (at most 18 integer digits).
std::string FixedText(const TDecimal& value, char separator) {
  const std::int64_t highestPower = value.PointPosition > 0 ? value.PointPosition - 1 : 0;
  std::string digits;
  for (std::int64_t power = highestPower; power >= -3; --power) {
    digits += static_cast<char>('0' + value.DigitAt(value.PointPosition - 1 - power));
  }
  if (value.DigitAt(value.PointPosition + 3) >= 5) {
    std::size_t index = digits.size();
    while (index > 0 && digits[index - 1] == '9') digits[--index] = '0';
    if (index == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[index - 1];
    }
  }
  const std::size_t integerDigits = digits.size() - 3;
  std::size_t first = 0;
  while (first + 1 < integerDigits && digits[first] == '0') ++first;

  const bool isZero = digits.find_first_not_of('0') == std::string::npos;
  std::string text = value.Negative && !isZero ? "-" : "";
  text.append(digits, first, integerDigits - first);
  text += separator;
  text.append(digits, integerDigits, 3);
  return text;
}

}  // namespace

std::optional<std::int64_t> DecimalTextToInt64(const std::string& text, const TFormatSettings& settings) {
  const std::optional<TDecimal> value = ParseDecimal(text, settings.DecimalSeparator);
  if (!value) return std::nullopt;
  if (value->Count == 0 || value->PointPosition <= 0) return 0;
  if (value->PointPosition > 19) return std::nullopt;

  std::uint64_t magnitude = 0;  // 19 digits always fit 64 unsigned bits
  for (std::int64_t index = 0; index < value->PointPosition; ++index) {
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(value->DigitAt(index));
  }
  const std::uint64_t largestPositive = static_cast<std::uint64_t>(INT64_MAX);
  if (magnitude > largestPositive + (value->Negative ? 1 : 0)) return std::nullopt;
  return value->Negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// Shown as an 80-bit extended value would be: the exact decimal is first
// rounded to 18 significant digits (what such a value holds), then to the
// 3 decimals or 15 significant digits shown, both half away from zero.
std::optional<std::string> DecimalTextToFixed3(const std::string& text, const TFormatSettings& settings) {
  const std::optional<TDecimal> parsed = ParseDecimal(text, settings.DecimalSeparator);
  if (!parsed) return std::nullopt;
  const TDecimal value = RoundToSignificantDigits(*parsed, 18);
  if (ExceedsExtendedRange(value)) return std::nullopt;
  if (value.Count > 0 && value.PointPosition > 18) {
    return ExponentText(RoundToSignificantDigits(value, 15), settings.DecimalSeparator);
  }
  return FixedText(value, settings.DecimalSeparator);
}

std::string TenthsToText(std::int32_t tenths, const TFormatSettings& settings) {
  const std::int64_t wide = tenths;
  const std::int64_t magnitude = wide < 0 ? -wide : wide;
  std::string text = wide < 0 ? "-" : "";
  text += IntegerText(magnitude / 10);
  text += settings.DecimalSeparator;
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

}  // namespace rt
