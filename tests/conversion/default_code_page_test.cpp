// The code page a catalog is read in when none is named: the locale's
// language decides, as Windows' ANSI code page does.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/code_page.h"
#include "conversion/default_code_page.h"

namespace {

TEST(DefaultCodePage, FollowsTheLocalesLanguage) {
  // The part after the dot plays no role: hu_HU.ISO-8859-2 gives CP1250. The modifier can, as
  // sr_RS is CP1251 but sr_RS@latin CP1250, and so can the country, as zh_TW is CP950 but zh_CN
  // CP936. The last rows, jam and rus, show that the language has to match whole and not by its
  // first two letters.
  const struct {
    const char* Locale;
    const char* CodePage;
  } cases[] = {
      {"C", "CP1252"},           {"POSIX", "CP1252"},       {"C.UTF-8", "CP1252"},      {"", "CP1252"},
      {"en_US.UTF-8", "CP1252"}, {"de_DE.UTF-8", "CP1252"}, {"fr_FR@euro", "CP1252"},   {"pt_BR", "CP1252"},
      {"eo", "CP1252"},          {"pl_PL.UTF-8", "CP1250"}, {"cs_CZ", "CP1250"},        {"hu_HU.ISO-8859-2", "CP1250"},
      {"ru_RU.UTF-8", "CP1251"}, {"uk_UA", "CP1251"},       {"bg_BG.CP1251", "CP1251"}, {"sr_RS", "CP1251"},
      {"sr_RS@latin", "CP1250"}, {"el_GR.UTF-8", "CP1253"}, {"tr_TR.UTF-8", "CP1254"},  {"he_IL.UTF-8", "CP1255"},
      {"ar_EG.UTF-8", "CP1256"}, {"fa_IR", "CP1256"},       {"lt_LT.UTF-8", "CP1257"},  {"lv_LV", "CP1257"},
      {"et_EE", "CP1257"},       {"vi_VN", "CP1258"},       {"th_TH.UTF-8", "CP874"},   {"ja_JP.UTF-8", "CP932"},
      {"ko_KR.UTF-8", "CP949"},  {"zh_CN.UTF-8", "CP936"},  {"zh_SG", "CP936"},         {"zh_TW.UTF-8", "CP950"},
      {"zh_HK.UTF-8", "CP950"},  {"zh", "CP936"},           {"jam_JM", "CP1252"},       {"rus", "CP1252"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Locale);
    EXPECT_EQ(row.CodePage, conversion::DefaultCodePageOf(row.Locale));
  }
}

// Every code page that may be chosen by default is one iconv knows.
TEST(DefaultCodePage, EveryDefaultIsKnownToIconv) {
  // Together these locales reach each code page named in the table above, so a page added there
  // needs a locale here.
  for (const char* locale :
       {"en", "pl", "ru", "sr@latin", "el", "tr", "he", "ar", "lt", "vi", "th", "ja", "ko", "zh_CN", "zh_TW"}) {
    SCOPED_TRACE(locale);
    EXPECT_NO_THROW(conversion::TCodePage{conversion::DefaultCodePageOf(locale)});
  }
}

// Puts the three variables back as they were when the test ends.
class TSavedLocaleVariables {
public:
  TSavedLocaleVariables() {
    for (const char* name : Names) {
      const char* value = std::getenv(name);
      // The flag keeps a variable that was unset apart from one set to nothing. The value is
      // copied because a later setenv may invalidate the pointer getenv returned.
      Saved.emplace_back(value != nullptr, value != nullptr ? value : "");
    }
  }
  ~TSavedLocaleVariables() {
    // Saved was filled in the order of Names, so the same index belongs to the same variable.
    for (std::size_t i = 0; i < Saved.size(); ++i) {
      if (Saved[i].first) {
        setenv(Names[i], Saved[i].second.c_str(), 1);
      } else {
        unsetenv(Names[i]);
      }
    }
  }

private:
  static constexpr const char* Names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::pair<bool, std::string>> Saved;
};

TEST(DefaultCodePage, EnvironmentPrecedenceForCharacterTypes) {
  // It has to exist before the first row changes a variable; its destructor then restores them
  // however the test is left.
  const TSavedLocaleVariables saved;
  // A null pointer removes the variable and "" sets it to nothing. Both have to be passed over:
  // the second row skips an empty LC_ALL, and the last falls through to "C".
  const struct {
    const char* Name;
    const char* All;
    const char* CharacterTypes;
    const char* Lang;
    const char* Expected;
  } cases[] = {
      {"LC_ALL first", "ru_RU.UTF-8", "pl_PL.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8"},
      {"then LC_CTYPE", "", "pl_PL.UTF-8", "de_DE.UTF-8", "pl_PL.UTF-8"},
      {"then LANG", nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
      {"none set", nullptr, "", nullptr, "C"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    // Each row sets or removes all three variables, so nothing remains from the row before.
    const auto set = [](const char* name, const char* value) {
      if (value == nullptr) {
        unsetenv(name);
      } else {
        setenv(name, value, 1);
      }
    };
    set("LC_ALL", row.All);
    set("LC_CTYPE", row.CharacterTypes);
    set("LANG", row.Lang);
    EXPECT_EQ(row.Expected, conversion::EnvironmentLocaleName());
  }
}

}  // namespace
