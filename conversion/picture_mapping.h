#pragma once
// A folder of Windows paths mapped to where its pictures now lie:
// "C:\Users\bob=/home/bob" makes "C:\Users\bob\covers\a.jpg" be looked for
// as "/home/bob/covers/a.jpg".

#include <optional>
#include <string>
#include <vector>

#include "conversion/windows_path.h"

namespace conversion {

struct TPictureMapping {
  std::vector<std::string> Prefix;  // the prefix's names by their CaseKey, drive or share first
  std::string Target;               // a folder, taken as it is
  std::string Text = {};            // "PREFIX=FOLDER" as given
};

// "PREFIX=FOLDER", split at the first '='; nothing unless PREFIX starts with
// a drive letter, a share or a separator ("\Movies", on the current drive)
// and FOLDER is not empty.
std::optional<TPictureMapping> ParsePictureMapping(const std::string& text);

// The names of `path` after the longest prefix of `mappings` it starts
// with (compared without regard to case), and that mapping; the first of
// equally long ones wins. Nothing when no prefix fits.
struct TMappedNames {
  const TPictureMapping* Mapping = nullptr;
  std::vector<std::string> Names;
};
std::optional<TMappedNames> MappedNames(const TWindowsPath& path, const std::vector<TPictureMapping>& mappings);

}  // namespace conversion
