#pragma once
// Paths as Windows programs write them: '\' or '/' between names, and a
// prefix that names a drive ("C:\...", or "C:..." relative to that drive's
// folder) or a share ("\\server\share\...").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// The names of `path` between '\' and '/', empty ones left out.
std::vector<std::string> SplitNames(std::string_view path);

// The names joined with '/'.
std::string JoinedNames(const std::vector<std::string>& names, std::size_t first = 0);

struct TWindowsPath {
  std::vector<std::string> Prefix;  // {"C:"} or {"\\\\server", "share"}
  std::vector<std::string> Names;   // after the prefix
};

// Nothing unless `path` starts with a drive letter and ':' or with two
// separators, a server and a share.
std::optional<TWindowsPath> ParseWindowsPath(std::string_view path);

}  // namespace conversion
