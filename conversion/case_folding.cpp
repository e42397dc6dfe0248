#include "conversion/case_folding.h"

#include <locale.h>
#include <wctype.h>

#include "conversion/utf8_text.h"

namespace conversion {

namespace {

// C.UTF-8 maps every Unicode letter; the process's own locale may be C,
// which maps only a-z. Without it (never seen with glibc) only a-z map.
locale_t UnicodeCaseLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

char32_t Uppered(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  const locale_t locale = UnicodeCaseLocale();
  if (locale == static_cast<locale_t>(nullptr)) return c;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
}

}  // namespace

std::string CaseKey(std::string_view name) {
  return EachUtf8Character(name, [](std::string& out, char32_t c, std::string_view) { AppendUtf8(out, Uppered(c)); });
}

}  // namespace conversion
