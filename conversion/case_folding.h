#pragma once
// File names compared as Windows file systems compare them: character by
// character after simple case mapping, so "Ä" matches "ä" and "COVER.JPG"
// matches "cover.jpg", whatever the process's locale.

#include <string>
#include <string_view>

namespace conversion {

// `name` with every character mapped to lower case (Unicode simple case
// mapping); bytes that are no UTF-8 are kept as they are.
std::string CaseFolded(std::string_view name);

}  // namespace conversion
