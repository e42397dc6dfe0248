#pragma once
// Paths as Windows programs write them, once their separating backslashes
// are '/' (see TCodePage::SlashSeparated): a prefix that names a drive
// ("C:/...", or "C:..." relative to that drive's folder), a share
// ("//server/share/...") or the root of the current drive ("/..."), then
// the names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// The names of `path` between '/', empty ones left out.
std::vector<std::string> SplitNames(std::string_view path);

// The names joined with '/'.
std::string JoinedNames(const std::vector<std::string>& names, std::size_t first = 0);

// As Windows reads them: "." is dropped, ".." goes back one name. The
// ".." names that find no name before them are counted in `above`, or
// dropped when `above` is null (never above a prefix).
std::vector<std::string> WithoutDotNames(std::vector<std::string> names, std::size_t* above = nullptr);

struct TWindowsPath {
  std::vector<std::string> Prefix;  // {"C:"}, {"\\\\server", "share"} or {"\\"} for the root
  std::vector<std::string> Names;   // after the prefix, "." and ".." folded
};

// Nothing unless `path` starts with a drive letter and ':', with two
// slashes, a server and a share, or with one slash.
std::optional<TWindowsPath> ParseWindowsPath(std::string_view path);

}  // namespace conversion
