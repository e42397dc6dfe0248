#pragma once
// File-name functions. "/" is this platform's delimiter; "\\" and ":" are
// also treated as delimiters when splitting names from catalogs, which may
// have been written on Windows. This system's own paths (a catalog's, a
// target's) split at "/" only.

#include <string>

namespace rt {

bool IsPathDelimiter(char c);  // '/', '\\' or ':'

// Up to and including the last delimiter ("" when there is none).
std::string ExtractFolderAtAnyDelimiter(const std::string& fileName);
// Up to and including the last '/' ("" when there is none): the folder of
// one of this system's paths, whatever "\\" and ":" its names hold.
std::string ExtractFolderAtSlash(const std::string& path);
// After the last delimiter.
std::string ExtractFileName(const std::string& fileName);
// From the last '.' after the last delimiter, dot included; "" without one.
std::string ExtractFileExt(const std::string& fileName);

// `fileName` made absolute against `baseFolder` (the current folder when
// empty), with "." and ".." components and doubled slashes removed. Only
// '/' separates here, and the work is lexical: symbolic links are not
// followed. A trailing slash is kept; "" stays "". A relative name with no
// current folder to go by (it was removed) fails with ECurrentFolderError.
std::string ExpandFileName(const std::string& fileName, const std::string& baseFolder = "");

// `fileName` made absolute as ExpandFileName makes it, except that ".."
// means what it means to the system: after a symbolic link to a folder, the
// parent of the folder linked to. Everything up to the last ".." is
// resolved by the system, links included; the rest stays as given. When
// that part does not exist the joined name is returned with its "..", so
// that opening it fails as the name given would.
std::string ResolvedFileName(const std::string& fileName, const std::string& baseFolder = "");

// Backslashes read as folder separators, for opening names from Windows catalogs.
std::string ToNativeSeparators(const std::string& fileName);

bool DirectoryExists(const std::string& folder);
// The process's current folder; "" when the system cannot tell (it was removed).
std::string GetCurrentDir();
// The current folder, to resolve the relative name `fileName` against; fails
// with ECurrentFolderError when the system cannot tell it.
std::string CurrentFolderFor(const std::string& fileName);

}  // namespace rt
