#pragma once
// The code page a catalog is read in when the user names none: the Windows
// ANSI code page of the locale's language, since that is what the catalog
// program wrote on a Windows system set to the same language.

#include <string>

namespace conversion {

// For a locale name such as "de_DE.UTF-8", "sr_RS@latin", "zh_TW" or "C":
// CP1252 for English, Western European languages, C, POSIX and any
// language without a code page of its own.
std::string DefaultCodePageOf(const std::string& localeName);

// The locale the process's texts follow, by the environment's precedence
// for character types: LC_ALL, then LC_CTYPE, then LANG ("C" when none is set).
std::string EnvironmentLocaleName();

}  // namespace conversion
