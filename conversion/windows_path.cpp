/*
 * Takes a Windows path apart into its root (a drive, a server with its share, or a lone backslash)
 * and the names below it. Only '/' separates names here, so backslashes must have been turned into
 * it beforehand. Dot names are resolved on the text alone, without looking at a disk.
 */
#include "conversion/windows_path.h"

namespace conversion {

namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::vector<std::string> SplitNames(std::string_view path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // Runs one step past the end so that the last name is closed like the others; empty names drop
  // out, and "a//b/" gives "a" and "b".
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    if (i > start) names.emplace_back(path.substr(start, i - start));
    start = i + 1;
  }
  return names;
}

std::string JoinedNames(const std::vector<std::string>& names, std::size_t first) {
  std::string joined;
  for (std::size_t i = first; i < names.size(); ++i) {
    if (i > first) joined += '/';
    joined += names[i];
  }
  return joined;
}

std::vector<std::string> WithoutDotNames(std::vector<std::string> names, std::size_t* above) {
  std::vector<std::string> kept;
  for (std::string& name : names) {
    if (name == ".") continue;
    if (name == "..") {
      // A ".." with no name left to take back is dropped and, if asked for, counted: "a/../../b"
      // keeps "b" and adds 1 to `above`.
      if (!kept.empty()) {
        kept.pop_back();
      } else if (above != nullptr) {
        ++*above;
      }
      continue;
    }
    kept.push_back(std::move(name));
  }
  return kept;
}

std::optional<TWindowsPath> ParseWindowsPath(std::string_view path) {
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
    return TWindowsPath{{std::string(path.substr(0, 2))}, WithoutDotNames(SplitNames(path.substr(2)))};
  }
  // Tested before the single slash, which would match these paths too.
  if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
    // "\\server" alone, or "\\\server", names no share.
    if (path.size() == 2 || path[2] == '/') return std::nullopt;
    std::vector<std::string> names = SplitNames(path.substr(2));
    if (names.size() < 2) return std::nullopt;
    TWindowsPath parsed{{"\\\\" + names[0], names[1]}, {}};
    // Server and share are cut off first, so that no ".." can remove them: "//server/share/../a"
    // keeps the share and gives "a".
    parsed.Names = WithoutDotNames(std::vector<std::string>(names.begin() + 2, names.end()));
    return parsed;
  }
  if (!path.empty() && path[0] == '/') return TWindowsPath{{"\\"}, WithoutDotNames(SplitNames(path.substr(1)))};
  return std::nullopt;
}

}  // namespace conversion
