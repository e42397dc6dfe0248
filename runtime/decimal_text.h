#pragma once
// Decimal texts in the conventions of TFormatSettings. Numbers never go
// through printf/strtod, whose behaviour follows the global locale.

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/locale_settings.h"

namespace rt {

// Decimal text: optional leading spaces, one sign, digits with at most one
// decimal separator (the separator alone reads as 0), an optional exponent
// (E/e, sign, digits), optional trailing spaces, nothing else.
// Whole part truncated towards zero; nullopt when it does not parse or does
// not fit 64 bits.
std::optional<std::int64_t> DecimalTextToInt64(const std::string& text,
                                               const TFormatSettings& settings = FormatSettings());
// The same text formatted "#0.000": half away from zero on the value's
// 18-significant-digit form, no negative zero, exponent form (up to 15
// significant digits, "1E18") from 10^18. nullopt when it does not parse.
std::optional<std::string> DecimalTextToFixed3(const std::string& text,
                                               const TFormatSettings& settings = FormatSettings());

// `tenths` / 10 with one decimal ("#0.0"): 75 -> "7.5", -5 -> "-0.5".
std::string TenthsToText(std::int32_t tenths, const TFormatSettings& settings = FormatSettings());

}  // namespace rt
