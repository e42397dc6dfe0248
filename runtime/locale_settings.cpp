#include "runtime/locale_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <type_traits>

namespace rt {

namespace {

struct TDateField {
  char Letter = 0;  // 'd', 'm' or 'y'
  bool Padded = true;
};

bool IsUsableDecimalSeparator(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isdigit(u) == 0 && c != '+' && c != '-' && c != 'e' && c != 'E' && c != ' ' && c != '\0';
}

// %D and %F spelled out as the conversions they stand for.
std::string ExpandedDatePattern(const std::string& pattern) {
  std::string expanded;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'D') {
      expanded += "%m/%d/%y";
      ++i;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'F') {
      expanded += "%Y-%m-%d";
      ++i;
    } else {
      expanded += pattern[i];
    }
  }
  return expanded;
}

bool IsConversionFlag(char c) {
  return c == '-' || c == '_' || c == '0' || c == '^' || c == '#' || c == 'E' || c == 'O';
}

// The conversion whose '%' is at `i`, which is left at its letter: a day,
// month or year field, or nothing for any other conversion.
std::optional<TDateField> TakeDateField(const std::string& pattern, std::size_t& i) {
  bool padded = true;
  for (++i; i < pattern.size() && IsConversionFlag(pattern[i]); ++i) {
    if (pattern[i] == '-') padded = false;
  }
  if (i >= pattern.size()) return std::nullopt;
  switch (pattern[i]) {
    case 'd': return TDateField{'d', padded};
    case 'e': return TDateField{'d', false};
    case 'm': return TDateField{'m', padded};
    case 'y':
    case 'Y': return TDateField{'y', true};
    default: return std::nullopt;
  }
}

struct TDateFields {
  std::array<TDateField, 3> Fields;
  std::array<std::string, 2> Between;  // the texts between them
};

// Exactly three fields of three different letters, and nothing but text
// around them.
std::optional<TDateFields> ReadDateFields(const std::string& pattern) {
  TDateFields read;
  std::size_t fieldCount = 0;
  std::string literal;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      literal += pattern[i];
      continue;
    }
    const std::optional<TDateField> field = TakeDateField(pattern, i);
    if (!field || fieldCount == 3) return std::nullopt;
    if (fieldCount > 0) read.Between[fieldCount - 1] = literal;
    literal.clear();
    read.Fields[fieldCount++] = *field;
  }
  const std::array<TDateField, 3>& f = read.Fields;
  if (fieldCount != 3 || f[0].Letter == f[1].Letter || f[0].Letter == f[2].Letter || f[1].Letter == f[2].Letter) {
    return std::nullopt;
  }
  return read;
}

// The text between two fields without its spaces; nothing when that leaves
// no character, or a digit.
std::optional<std::string> SeparatorText(const std::string& between) {
  std::string trimmed;
  for (const char c : between) {
    if (c == ' ') continue;
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) return std::nullopt;
    trimmed += c;
  }
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::string ShortDateFormatOf(const std::array<TDateField, 3>& fields, char separator) {
  std::string format;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) format += separator;
    // Always four year digits, even where the locale shows two: dates read
    // from a catalog and written back as text must keep their century.
    const std::size_t width = fields[k].Letter == 'y' ? 4 : (fields[k].Padded ? 2 : 1);
    format.append(width, fields[k].Letter);
  }
  return format;
}

// Reads the conversions of an nl_langinfo(D_FMT) pattern: exactly one day,
// one month and one year field, separated twice by the same single character
// (spaces around it ignored, as in "%Y. %m. %d."), or by texts of which one
// is longer than a character. Anything else is unusable.
std::optional<TFormatSettings> DateSettingsFromPattern(const std::string& pattern) {
  const std::optional<TDateFields> read = ReadDateFields(ExpandedDatePattern(pattern));
  if (!read) return std::nullopt;
  const std::optional<std::string> first = SeparatorText(read->Between[0]);
  const std::optional<std::string> second = SeparatorText(read->Between[1]);
  if (!first || !second) return std::nullopt;
  // A separator of several characters (Japanese writes a word after each field)
  // cannot be one char: the fields' order still holds, with '/' between them.
  const bool longSeparator = first->size() > 1 || second->size() > 1;
  if (!longSeparator && *first != *second) return std::nullopt;

  TFormatSettings settings;
  settings.DateSeparator = longSeparator ? '/' : first->front();
  settings.ShortDateFormat = ShortDateFormatOf(read->Fields, settings.DateSeparator);
  return settings;
}

}  // namespace

TFormatSettings FormatSettingsFromLanginfo(const std::string& dateFormat, const std::string& radix) {
  // The defaults are what the C locale's "%m/%d/%y" gives.
  TFormatSettings settings = DateSettingsFromPattern(dateFormat).value_or(TFormatSettings{});
  // A multi-byte radix (UTF-8 outside ASCII) cannot be one char: keep the point.
  if (radix.size() == 1 && IsUsableDecimalSeparator(radix[0])) {
    settings.DecimalSeparator = radix[0];
  } else {
    settings.DecimalSeparator = '.';
  }
  return settings;
}

namespace {

TFormatSettings& ProcessSettings() {
  static TFormatSettings settings = [] {
    const char* dateFormat = nl_langinfo(D_FMT);
    const char* radix = nl_langinfo(RADIXCHAR);
    return FormatSettingsFromLanginfo(dateFormat != nullptr ? dateFormat : "", radix != nullptr ? radix : "");
  }();
  return settings;
}

}  // namespace

const TFormatSettings& FormatSettings() { return ProcessSettings(); }

void UseFormatSettings(const TFormatSettings& settings) { ProcessSettings() = settings; }

ELocaleNotInstalled::ELocaleNotInstalled(const std::string& name)
    : Exception(
          FormatText(Translated("Locale \"%s\" is not installed; `locale -a` lists the installed ones"), {name})) {}

TFormatSettings FormatSettingsOfLocale(const std::string& name) {
  // An empty name would mean the environment's locale, which is not what was asked for.
  const std::unique_ptr<std::remove_pointer_t<locale_t>, void (*)(locale_t)> locale(
      name.empty() ? static_cast<locale_t>(nullptr)
                   : newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr)),
      freelocale);
  if (!locale) throw ELocaleNotInstalled(name);
  return FormatSettingsFromLanginfo(nl_langinfo_l(D_FMT, locale.get()), nl_langinfo_l(RADIXCHAR, locale.get()));
}

}  // namespace rt
