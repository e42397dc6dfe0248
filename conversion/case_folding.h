#pragma once
// File names compared as Windows compares them: character by character
// after each character's simple uppercase mapping (as NTFS maps names with
// its own table), so "ä" matches "Ä" and "µ" matches "Μ", but "i" does not
// match "İ" nor "ß" "ẞ", whatever the process's locale.

#include <string>
#include <string_view>

namespace conversion {

// The key two names are compared by: `name` with every character mapped to
// upper case (Unicode simple uppercase mapping); bytes that are no UTF-8
// are kept as they are.
std::string CaseKey(std::string_view name);

}  // namespace conversion
