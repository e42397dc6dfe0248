#pragma once
// Dates as texts in the conventions of TFormatSettings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/locale_settings.h"

namespace rt {

// Day numbers count from 30 December 1899 (day 0).
// Two or three numbers separated by the date separator, in the pattern's
// order; a two-digit year lies within 50 years before to 49 after the
// current year; nullopt when it does not parse or is no valid date.
std::optional<std::int32_t> TextToDate(const std::string& text, const TFormatSettings& settings = FormatSettings());
// The day number in the short date format; empty outside the years 1 to 9999.
std::string DateToText(std::int32_t dayNumber, const TFormatSettings& settings = FormatSettings());
// True only where `text` is what DateToText writes for the day TextToDate
// reads it as, told without converting: in a short date format of three
// fields, each once, in an order TextToDate reads, one separator between
// them and a four-digit year. False says nothing.
bool IsWrittenDate(std::string_view text, const TFormatSettings& settings = FormatSettings());

}  // namespace rt
