#pragma once
// The system's own texts (its reasons, as strerror gives them) come in the
// encoding of the process's locale; the run's lines are UTF-8, and each
// part of them is converted once, from where it came.

#include <string>

namespace conversion {

// `text` from the locale's encoding (nl_langinfo(CODESET)) into UTF-8;
// unchanged when that is UTF-8 already or a set iconv does not know, and
// with U+FFFD for what does not convert.
std::string SystemTextInUtf8(const std::string& text);

}  // namespace conversion
