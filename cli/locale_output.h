#pragma once
// Log lines as a terminal or file of this locale receives them: the run's
// UTF-8 converted to the locale's encoding (what it cannot show becomes
// '?'), and the control characters of catalog texts escaped so that one
// movie stays one line.

#include <optional>
#include <string>

#include "conversion/code_page.h"

namespace cli {

class TLocaleOutput {
public:
  // `codeset` as nl_langinfo(CODESET) names it ("UTF-8", "ANSI_X3.4-1968").
  explicit TLocaleOutput(const std::string& codeset);

  std::string operator()(const std::string& line) const;

private:
  std::optional<conversion::TCharsetConversion> FromUtf8;  // none for UTF-8, or a codeset iconv does not know
};

}  // namespace cli
