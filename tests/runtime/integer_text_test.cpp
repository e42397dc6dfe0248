/*
 * Checks the parsing of 32-bit integers from text against one table of accepted and refused
 * spellings. Decimal text must fit the signed range, while hexadecimal text is taken as a 32-bit
 * pattern and may wrap to a negative value. A refusal is an empty optional, which keeps it apart
 * from a parsed zero.
 */
#include "runtime/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();

struct TIntegerCase {
  const char* Name;
  std::string Text;
  std::optional<std::int32_t> Expected;
};

// Limits differ by base: decimal 2147483648 is refused, but $80000000 has the same value and
// becomes the lowest int32. A minus then negates the wrapped value, so -$FFFFFFFF is -(-1) = 1,
// and -$80000000 comes back to the lowest. Leading zeros do not count toward the eight hexadecimal
// digits. The embedded NUL row passes its length, 3, since the constructor would otherwise stop at
// the NUL, and splits the literal because "\05" would be one octal escape.
const TIntegerCase IntegerCases[] = {
    // Decimal and its limits.
    {"zero", "0", 0},
    {"plain", "75", 75},
    {"leading zeros", "007", 7},
    {"plus sign", "+12", 12},
    {"minus sign", "-12", -12},
    {"minus zero", "-0", 0},
    {"highest", "2147483647", Highest},
    {"one above highest", "2147483648", std::nullopt},
    {"lowest", "-2147483648", Lowest},
    {"one below lowest", "-2147483649", std::nullopt},
    {"far too long", "99999999999999999999", std::nullopt},
    {"leading zeros before highest", "0002147483647", Highest},
    // Hexadecimal: every prefix, both letter cases.
    {"dollar", "$4B", 75},
    {"lower x", "x4b", 75},
    {"upper X", "X4B", 75},
    {"0x", "0x4B", 75},
    {"0X", "0X4b", 75},
    {"hex highest", "$7FFFFFFF", Highest},
    {"hex 2^31 wraps", "$80000000", Lowest},
    {"hex all ones is -1", "$FFFFFFFF", -1},
    {"eight digits after leading zeros", "$00000000FFFFFFFF", -1},
    {"nine significant digits", "$100000000", std::nullopt},
    {"hex zero", "$0", 0},
    // A sign before a hexadecimal prefix negates the 32-bit value.
    {"minus hex", "-$10", -16},
    {"plus hex", "+0x10", 16},
    {"minus hex all ones", "-$FFFFFFFF", 1},
    {"minus hex lowest", "-$80000000", Lowest},
    // Spaces: leading only.
    {"leading spaces", "   75", 75},
    {"leading spaces before sign", "  -75", -75},
    {"leading spaces before hex", " $4B", 75},
    {"trailing space", "75 ", std::nullopt},
    {"space after sign", "- 75", std::nullopt},
    {"space after prefix", "$ 4B", std::nullopt},
    {"leading tab", "\t75", std::nullopt},
    // Nothing else.
    {"empty", "", std::nullopt},
    {"only spaces", "   ", std::nullopt},
    {"only sign", "-", std::nullopt},
    {"two signs", "--5", std::nullopt},
    {"only dollar", "$", std::nullopt},
    {"only 0x", "0x", std::nullopt},
    {"sign after prefix", "$-5", std::nullopt},
    {"hex digits without prefix", "4B", std::nullopt},
    {"bad hex digit", "$4G", std::nullopt},
    {"decimal fraction", "7.5", std::nullopt},
    {"thousands separator", "1,000", std::nullopt},
    {"exponent", "1e3", std::nullopt},
    {"letters", "abc", std::nullopt},
    {"embedded NUL",
     std::string("7\0"
                 "5",
                 3),
     std::nullopt},
};

TEST(TextToInt32, ParsesOnlyWholeNumbersInRange) {
  for (const TIntegerCase& row : IntegerCases) {
    SCOPED_TRACE(row.Name);
    // Optionals are compared whole, so a refused "0" would not pass as 0.
    EXPECT_EQ(rt::TextToInt32(row.Text), row.Expected) << "text \"" << row.Text << "\"";
  }
}

}  // namespace
