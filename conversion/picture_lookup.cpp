#include "conversion/picture_lookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "conversion/case_folding.h"
#include "conversion/picture_file.h"
#include "conversion/windows_path.h"
#include "runtime/filenames.h"

namespace conversion {

namespace {

// Nothing at all there: anything else, even a folder or a file that may
// not be read, is what the path as written names, and opening it tells why
// it cannot be used.
bool IsMissing(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool IsFileAt(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool IsFolderAt(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string AsFolder(const std::string& folder) {
  std::string path = rt::ExpandFileName(folder);
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string ParentFolder(const std::string& folder) {
  if (folder.size() <= 1) return folder;
  return folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
}

std::optional<std::vector<std::string>> NamesFrom(std::size_t first, const std::vector<std::string>& names) {
  if (first >= names.size()) return std::nullopt;
  return std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(first), names.end());
}

}  // namespace

// A picture's names as written, and decoded from the code page where that
// gives other names; either may be missing.
struct TPictureLookup::TNames {
  std::optional<std::vector<std::string>> Written;
  std::optional<std::vector<std::string>> Decoded;
};

std::vector<std::string> NameRuleNames(const TNameRules& rules) {
  std::vector<std::string> names;
  const auto add = [&](bool applied, const char* name) {
    if (applied) names.emplace_back(name);
  };
  add(rules.Mapping, "mapping");
  add(rules.Tail, "tail");
  add(rules.CodePage, "code page");
  add(rules.Case, "case");
  return names;
}

std::string NameRulesText(const TNameRules& rules) {
  std::string text;
  for (const std::string& name : NameRuleNames(rules)) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::string DifferOnlyInCaseText(const std::vector<std::string>& paths) {
  std::string text = "Found ";
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) text += i + 1 == paths.size() ? " and " : ", ";
    text += "\"" + paths[i] + "\"";
  }
  return text + ", which differ only in case";
}

TPictureLookup::TPictureLookup(const TSourceFolders& folders, const TConversionOptions& options)
    : Folders(folders), Options(options) {
  CatalogFolders.push_back(AsFolder(folders.Given));
  if (!folders.LinkTarget.empty()) CatalogFolders.push_back(AsFolder(folders.LinkTarget));
}

TResolvedPicture TPictureLookup::Find(const std::string& picture) {
  const TPictureFolder chosen = PictureFolder(picture, Folders);
  TResolvedPicture found{ResolvePicturePath(picture, chosen.Folder), {}, {}};
  // The system would see a shorter name: only opening it tells what is wrong.
  if (picture.find('\0') != std::string::npos) return found;
  if (!(chosen.Missing ? *chosen.Missing : IsMissing(found.Path))) return found;

  const std::optional<std::string> decoded = Options.CodePage.ToUtf8(picture);
  const bool decodedDiffers = decoded && *decoded != picture;
  const std::string& matched = decoded ? *decoded : picture;
  const bool fromRoot = !matched.empty() && (matched[0] == '/' || matched[0] == '\\');
  for (const std::string& folder : CatalogFolders) {
    if (decodedDiffers) {
      const std::string path = ResolvePicturePath(*decoded, folder);
      if (IsFileAt(path)) return {path, {.CodePage = true}, {}};
    }
    TResolvedPicture byCase;
    if (FindByCase(fromRoot ? "/" : folder, SplitNames(matched), {.CodePage = decodedDiffers}, byCase)) {
      return byCase;
    }
    if (fromRoot) break;  // the same names from the same root
  }

  const std::optional<TWindowsPath> written = ParseWindowsPath(picture);
  if (!written) return found;
  const std::optional<TWindowsPath> decodedPath = decodedDiffers ? ParseWindowsPath(*decoded) : std::nullopt;

  const auto writtenMapped = MappedNames(*written, Options.Mappings);
  const auto decodedMapped = decodedPath ? MappedNames(*decodedPath, Options.Mappings) : std::nullopt;
  if (writtenMapped || decodedMapped) {
    const TPictureMapping& mapping = *(decodedMapped ? decodedMapped : writtenMapped)->Mapping;
    TNames names;
    if (writtenMapped && writtenMapped->Mapping == &mapping) names.Written = writtenMapped->Names;
    if (decodedMapped) names.Decoded = decodedMapped->Names;
    TResolvedPicture mapped;
    if (FindUnder(AsFolder(mapping.Target), names, {.Mapping = true}, mapped)) return mapped;
  }

  const std::size_t tails = std::max(written->Names.size(), decodedPath ? decodedPath->Names.size() : 0);
  for (std::size_t first = 0; first < tails; ++first) {
    const TNames names{NamesFrom(first, written->Names),
                       decodedPath ? NamesFrom(first, decodedPath->Names) : std::nullopt};
    TResolvedPicture byTail;
    for (const std::string& folder : CatalogFolders) {
      if (FindUnder(folder, names, {.Tail = true}, byTail)) return byTail;
    }
    for (const std::string& folder : Options.SearchFolders) {
      if (FindUnder(AsFolder(folder), names, {.Tail = true}, byTail)) return byTail;
    }
  }
  return found;
}

// Rules 1 to 3 under `folder`; true when that settles the picture, found
// or failed.
bool TPictureLookup::FindUnder(const std::string& folder, const TNames& names, TNameRules rules,
                               TResolvedPicture& found) {
  if (names.Written) {
    const std::string path = rt::ExpandFileName(JoinedNames(*names.Written), folder);
    if (IsFileAt(path)) {
      found = {path, rules, {}};
      return true;
    }
  }
  if (names.Decoded) {
    rules.CodePage = true;
    const std::string path = rt::ExpandFileName(JoinedNames(*names.Decoded), folder);
    if (IsFileAt(path)) {
      found = {path, rules, {}};
      return true;
    }
  }
  if (!names.Decoded && !names.Written) return false;
  return FindByCase(folder, names.Decoded ? *names.Decoded : *names.Written, rules, found);
}

// Rule 3: each name in turn among its folder's names, compared without
// regard to case; an exact name wins, two or more others leave it open.
bool TPictureLookup::FindByCase(const std::string& folder, const std::vector<std::string>& names, TNameRules rules,
                                TResolvedPicture& found) {
  if (names.empty() || names.back() == "." || names.back() == "..") return false;
  std::string current = folder;
  bool changed = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name == ".") continue;
    if (name == "..") {
      current = ParentFolder(current);
      continue;
    }
    const bool last = i + 1 == names.size();
    const std::vector<std::string> candidates = FolderListings.Matching(
        current, CaseFolded(name), last ? TFolderListings::TKind::File : TFolderListings::TKind::Folder);
    if (candidates.empty()) {
      // A folder that can be entered but not read lists nothing; the name as
      // written needs no listing.
      if (!(last ? IsFileAt(current + name) : IsFolderAt(current + name))) return false;
      current += name;
      if (!last) current += '/';
      continue;
    }
    std::string chosen;
    for (const std::string& candidate : candidates) {
      if (candidate == name) chosen = candidate;
    }
    if (chosen.empty()) {
      if (candidates.size() > 1) {
        std::vector<std::string> paths;
        for (const std::string& candidate : candidates) paths.push_back(current + candidate);
        std::sort(paths.begin(), paths.end());  // the listing's order is the file system's
        found = {"", rules, DifferOnlyInCaseText(paths)};
        return true;
      }
      chosen = candidates[0];
      changed = true;
    }
    current += chosen;
    if (!last) current += '/';
  }
  rules.Case = rules.Case || changed;
  found = {current, rules, {}};
  return true;
}

}  // namespace conversion
