#include "catalog/field_types.h"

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

}  // namespace cat
