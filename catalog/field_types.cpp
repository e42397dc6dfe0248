#include "catalog/field_types.h"

#include <algorithm>
#include <array>
#include <optional>

#include "runtime/caseless_text.h"
#include "runtime/date_text.h"
#include "runtime/decimal_text.h"
#include "runtime/locale_settings.h"

namespace cat {

namespace {

// Indexed by code; code 0 has no accepted name of its own.
constexpr std::array<const char*, 8> TypeNames = {
    "ftString", "ftInteger", "ftReal", "ftBoolean", "ftDate", "ftList", "ftText", "ftUrl",
};

constexpr std::array<const char*, 8> AcceptedNames = {
    nullptr, "FTINTEGER", "FTREAL", "FTBOOLEAN", "FTDATE", "FTLIST", "FTTEXT", "FTURL",
};

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Up to `most` digits, the first no 0 unless it is the only one.
bool PlainDigits(std::string_view digits, std::size_t most) {
  if (digits.empty() || digits.size() > most) return false;
  return (digits[0] != '0' || digits.size() == 1) && AllDigits(digits);
}

bool IsFalse(const std::string& value) {
  return value.empty() || value == "0" || value == "-1" || rt::SameTextCaseless(value, "False");
}

}  // namespace

// Folding only A-Z, as the list's collation does: the names are ASCII and
// must not depend on the process's locale.
FieldType FieldTypeFromName(const std::string& name) {
  for (std::size_t code = 1; code < AcceptedNames.size(); ++code) {
    if (rt::SameTextCaseless(name, AcceptedNames[code])) return static_cast<FieldType>(code);
  }
  return ftString;
}

std::string FieldTypeToName(FieldType type) { return type < TypeNames.size() ? TypeNames[type] : TypeNames[ftString]; }

// The types that NormalizeFieldValue leaves to its default branch.
bool NormalizationKeepsText(FieldType type) {
  return type != ftInteger && type != ftReal && type != ftBoolean && type != ftDate;
}

std::string NormalizeFieldValue(const std::string& value, FieldType type, bool allowToday, bool emptyIfFalse) {
  if (value.empty() && type != ftBoolean) return "";
  const rt::TFormatSettings& settings = rt::FormatSettings();
  switch (type) {
    case ftInteger: {
      const std::optional<std::int64_t> number = rt::DecimalTextToInt64(value, settings);
      return number ? std::to_string(*number) : "";
    }
    case ftReal: return rt::DecimalTextToFixed3(value, settings).value_or("");
    case ftBoolean:
      if (!IsFalse(value)) return "True";
      return emptyIfFalse ? "" : "False";
    case ftDate: {
      if (allowToday && rt::SameTextCaseless(value, "Today")) return "Today";
      const std::optional<std::int32_t> day = rt::TextToDate(value, settings);
      return day ? rt::DateToText(*day, settings) : "";
    }
    default: return value;
  }
}

bool KnownNormalized(std::string_view text, FieldType type) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view number = negative ? text.substr(1) : text;
  switch (type) {
    case ftBoolean: return text == "True";
    case ftDate: return rt::IsWrittenDate(text);
    // 18 digits always fit 64 bits; no zero is written negative.
    case ftInteger: return PlainDigits(number, 18) && !(negative && number == "0");
    case ftReal: {
      const char separator = rt::FormatSettings().DecimalSeparator;
      if ((separator >= '0' && separator <= '9') || separator == '-') return false;
      const std::size_t point = number.find(separator);
      if (point == std::string_view::npos || number.size() - point != 4) return false;
      const std::string_view whole = number.substr(0, point);
      const std::string_view decimals = number.substr(point + 1);
      // With 15 digits before the point at most, no digit lies beyond the
      // 18 significant ones kept.
      return PlainDigits(whole, 15) && AllDigits(decimals) && !(negative && whole == "0" && decimals == "000");
    }
    default: return false;
  }
}

}  // namespace cat
