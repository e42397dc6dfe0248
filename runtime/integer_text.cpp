/*
 * Parses typed text by taking a string_view apart from the front: spaces, a sign, then a
 * hexadecimal prefix, whose presence chooses between the two digit parsers. Either parser gives an
 * unsigned value or nullopt, which passes straight to the caller. The sign is applied last, in
 * unsigned arithmetic, where negating cannot overflow.
 */
#include "runtime/integer_text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace rt {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::uint32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Leading zeros are not counted: $0000000001 is 1, while a ninth significant digit is refused
    // before the shift can push bits out.
    if (value != 0 || digit != 0) ++significant;
    if (significant > 8) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The magnitude, up to 2^31 so that the lowest value can carry its sign.
std::optional<std::uint32_t> ParseDecimal(std::string_view digits, std::uint32_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint32_t>(c - '0');
    // Tested before multiplying, so that nothing wraps: with limit 2147483647 and digit 8 the
    // bound is 214748363, so 214748364 is refused.
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::size_t HexPrefixLength(std::string_view text) {
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
  if (text.starts_with("0x") || text.starts_with("0X")) return 2;
  return 0;
}

}  // namespace

std::optional<std::int32_t> TextToInt32(const std::string& text) {
  std::string_view rest = text;
  // For text of spaces only the search gives npos; min then removes everything, and the empty rest
  // fails in ParseDecimal.
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));

  bool negative = false;
  if (rest.starts_with('+') || rest.starts_with('-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }

  if (const std::size_t prefix = HexPrefixLength(rest); prefix > 0) {
    const std::optional<std::uint32_t> pattern = ParseHex(rest.substr(prefix));
    if (!pattern) return std::nullopt;
    // Unsigned negation wraps modulo 2^32, as the 32-bit pattern requires.
    return static_cast<std::int32_t>(negative ? 0u - *pattern : *pattern);
  }

  const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  const std::optional<std::uint32_t> magnitude = ParseDecimal(rest, limit);
  if (!magnitude) return std::nullopt;
  return static_cast<std::int32_t>(negative ? 0u - *magnitude : *magnitude);
}

}  // namespace rt
