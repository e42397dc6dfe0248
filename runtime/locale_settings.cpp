#include "runtime/locale_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <memory>
#include <type_traits>
#include <cctype>

namespace rt {

namespace {

struct TDateField {
  char Letter = 0;   // 'd', 'm' or 'y'
  bool Padded = true;
};

bool IsUsableDecimalSeparator(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isdigit(u) == 0 && c != '+' && c != '-' && c != 'e' && c != 'E' && c != ' ' && c != '\0';
}

// Reads the conversions of an nl_langinfo(D_FMT) pattern: exactly one day,
// one month and one year field, separated twice by the same single character
// (spaces around it ignored, as in "%Y. %m. %d."), or by texts of which one
// is longer than a character. Anything else is unusable.
std::optional<TFormatSettings> DateSettingsFromPattern(const std::string& pattern) {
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

  std::array<TDateField, 3> fields;
  std::array<std::string, 2> between;
  std::size_t fieldCount = 0;
  std::string literal;
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    if (expanded[i] != '%') {
      literal += expanded[i];
      continue;
    }
    bool padded = true;
    ++i;
    while (i < expanded.size() && (expanded[i] == '-' || expanded[i] == '_' || expanded[i] == '0' ||
                                   expanded[i] == '^' || expanded[i] == '#' || expanded[i] == 'E' ||
                                   expanded[i] == 'O')) {
      if (expanded[i] == '-') padded = false;
      ++i;
    }
    if (i >= expanded.size()) return std::nullopt;
    TDateField field;
    switch (expanded[i]) {
      case 'd': field = {'d', padded}; break;
      case 'e': field = {'d', false}; break;
      case 'm': field = {'m', padded}; break;
      case 'y':
      case 'Y': field = {'y', true}; break;
      default: return std::nullopt;
    }
    if (fieldCount == 3) return std::nullopt;
    if (fieldCount > 0) between[fieldCount - 1] = literal;
    literal.clear();
    fields[fieldCount++] = field;
  }
  if (fieldCount != 3) return std::nullopt;
  if (fields[0].Letter == fields[1].Letter || fields[0].Letter == fields[2].Letter ||
      fields[1].Letter == fields[2].Letter) {
    return std::nullopt;
  }

  std::array<char, 2> separators{};
  bool longSeparator = false;
  for (std::size_t k = 0; k < 2; ++k) {
    std::string trimmed;
    for (char c : between[k]) {
      if (c != ' ') trimmed += c;
    }
    if (trimmed.empty()) return std::nullopt;
    for (const char c : trimmed) {
      if (std::isdigit(static_cast<unsigned char>(c)) != 0) return std::nullopt;
    }
    if (trimmed.size() > 1) longSeparator = true;
    separators[k] = trimmed[0];
  }
  // A separator of several characters (Japanese writes a word after each field)
  // cannot be one char: the fields' order still holds, with '/' between them.
  if (!longSeparator && separators[0] != separators[1]) return std::nullopt;

  TFormatSettings settings;
  settings.DateSeparator = longSeparator ? '/' : separators[0];
  settings.ShortDateFormat.clear();
  for (std::size_t k = 0; k < 3; ++k) {
    if (k > 0) settings.ShortDateFormat += settings.DateSeparator;
    // Always four year digits, even where the locale shows two: dates read
    // from a catalog and written back as text must keep their century.
    const std::size_t width = fields[k].Letter == 'y' ? 4 : (fields[k].Padded ? 2 : 1);
    settings.ShortDateFormat.append(width, fields[k].Letter);
  }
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
    : Exception(FormatText(Translated("Locale \"%s\" is not installed; `locale -a` lists the installed ones"), {name})) {}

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
