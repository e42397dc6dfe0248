#pragma once
// Whole numbers typed as text, as field values and option texts give them.

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// Optional leading spaces (only ' '), one optional sign, then either decimal
// digits within the 32-bit signed range or, after one of the prefixes $, x,
// X, 0x, 0X, at most 8 significant hexadecimal digits. A hexadecimal value
// is a 32-bit pattern: $FFFFFFFF is -1. A sign before a hexadecimal prefix
// negates that 32-bit value modulo 2^32 (-$10 is -16, -$80000000 stays the
// lowest value). Nothing may follow the digits, not even spaces; anything
// else, the empty text included, gives nullopt.
std::optional<std::int32_t> TextToInt32(const std::string& text);

}  // namespace rt
