#pragma once
// Texts as the programs show them: UTF-8, whatever encoding the bytes came in.

#include <string>
#include <string_view>

#include "conversion/code_page.h"

namespace conversion {

// A path or a message naming one, as the log shows it. Its folders may come
// from this system (UTF-8) and its last names from a catalog (the code
// page), so each part between slashes is taken as UTF-8 when it is, and
// decoded from `codePage` otherwise.
std::string ShownFileText(std::string_view text, const TCodePage& codePage);

// For a terminal: line feeds, carriage returns and tabs become \n, \r and \t,
// other control characters (C0, DEL, C1) \xNN, so that one movie stays one
// line and no text of a catalog can steer the terminal. `text` is UTF-8;
// bytes that are no UTF-8 pass unchanged.
std::string EscapedControlCharacters(std::string_view text);

}  // namespace conversion
