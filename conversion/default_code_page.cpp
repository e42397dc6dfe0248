/*
 * Chooses a Windows code page name from a locale name, and reads such a name from the environment.
 * The locale name is cut into language, territory and modifier; two special cases are tested
 * first, then the language table, then the Western fallback answers.
 */
#include "conversion/default_code_page.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace conversion {

namespace {

struct TLanguageCodePage {
  std::string_view Language;
  std::string_view CodePage;
};

// Languages by their ISO 639 code; those not listed use CP1252.
constexpr std::array<TLanguageCodePage, 38> LanguageCodePages = {{
    // Central European
    {"bs", "CP1250"},
    {"cs", "CP1250"},
    {"hr", "CP1250"},
    {"hu", "CP1250"},
    {"pl", "CP1250"},
    {"ro", "CP1250"},
    {"sk", "CP1250"},
    {"sl", "CP1250"},
    {"sq", "CP1250"},
    // Cyrillic (Serbian in Latin letters is handled by its modifier)
    {"be", "CP1251"},
    {"bg", "CP1251"},
    {"kk", "CP1251"},
    {"ky", "CP1251"},
    {"mk", "CP1251"},
    {"mn", "CP1251"},
    {"ru", "CP1251"},
    {"sr", "CP1251"},
    {"tg", "CP1251"},
    {"tt", "CP1251"},
    {"uk", "CP1251"},
    {"el", "CP1253"},
    {"az", "CP1254"},
    {"tr", "CP1254"},
    {"uz", "CP1254"},
    {"he", "CP1255"},
    {"yi", "CP1255"},
    {"ar", "CP1256"},
    {"fa", "CP1256"},
    {"ur", "CP1256"},
    {"et", "CP1257"},
    {"lt", "CP1257"},
    {"lv", "CP1257"},
    {"vi", "CP1258"},
    {"th", "CP874"},
    {"ja", "CP932"},
    {"ko", "CP949"},
    // Chinese: Traditional where the territory writes it, see below.
    {"zh", "CP936"},
    {"iw", "CP1255"},  // the older code for Hebrew
}};

constexpr std::string_view WesternCodePage = "CP1252";

}  // namespace

std::string DefaultCodePageOf(const std::string& localeName) {
  // language[_territory][.codeset][@modifier]
  const std::size_t languageEnd = localeName.find_first_of("_.@");
  // Without a separator languageEnd is npos, and substr then takes the whole name, so "ru" works
  // like "ru_RU.UTF-8".
  const std::string_view language = std::string_view(localeName).substr(0, languageEnd);
  const std::size_t modifierStart = localeName.find('@');
  const std::string_view modifier =
      modifierStart == std::string::npos ? std::string_view() : std::string_view(localeName).substr(modifierStart + 1);
  std::string_view territory;
  if (languageEnd != std::string::npos && localeName[languageEnd] == '_') {
    const std::size_t territoryEnd = localeName.find_first_of(".@", languageEnd);
    // For "zh_TW.UTF-8" languageEnd is 2 and territoryEnd 5, so 5 - 2 - 1 = 2 characters are
    // taken: "TW".
    territory = std::string_view(localeName)
                    .substr(languageEnd + 1,
                            territoryEnd == std::string::npos ? std::string::npos : territoryEnd - languageEnd - 1);
  }

  // Both exceptions must come before the table, whose entries for "sr" and "zh" would otherwise
  // answer CP1251 and CP936. The comparisons are case-sensitive.
  if (language == "sr" && modifier == "latin") return "CP1250";
  if (language == "zh" && (territory == "TW" || territory == "HK" || territory == "MO")) return "CP950";
  for (const TLanguageCodePage& entry : LanguageCodePages) {
    if (entry.Language == language) return std::string(entry.CodePage);
  }
  return std::string(WesternCodePage);
}

std::string EnvironmentLocaleName() {
  // The order is the POSIX precedence for character handling: LC_ALL overrides LC_CTYPE, which
  // overrides LANG. A variable set to an empty string counts as unset.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  // The table has no "C", so DefaultCodePageOf turns this into CP1252.
  return "C";
}

}  // namespace conversion
