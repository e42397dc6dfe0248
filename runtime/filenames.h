#pragma once
// File-name functions. "/" is this platform's delimiter; "\\" and ":" are
// also treated as delimiters when splitting names, for catalogs written on
// Windows.

#include <string>

namespace rt {

bool IsPathDelimiter(char c);  // '/', '\\' or ':'

// Up to and including the last delimiter ("" when there is none).
std::string ExtractFilePath(const std::string& fileName);
// After the last delimiter.
std::string ExtractFileName(const std::string& fileName);
// From the last '.' after the last delimiter, dot included; "" without one.
std::string ExtractFileExt(const std::string& fileName);

// `fileName` made absolute against `baseFolder` (the current folder when
// empty), with "." and ".." components and doubled slashes removed. Only
// '/' separates here, and the work is lexical: symbolic links are not
// followed. A trailing slash is kept; "" stays "".
std::string ExpandFileName(const std::string& fileName, const std::string& baseFolder = "");

// Backslashes read as folder separators, for opening names from Windows catalogs.
std::string ToNativeSeparators(const std::string& fileName);

bool DirectoryExists(const std::string& folder);
// The process's current folder; "" when the system cannot tell (it was removed).
std::string GetCurrentDir();

}  // namespace rt
