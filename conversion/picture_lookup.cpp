#include "conversion/picture_lookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "conversion/case_folding.h"
#include "conversion/picture_file.h"
#include "conversion/windows_path.h"
#include "runtime/filenames.h"
#include "runtime/translation.h"

namespace conversion {

namespace {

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

// A picture's path as written, its separating backslashes made '/', and
// decoded from the code page (nothing when its bytes do not decode).
struct TPictureLookup::TSpellings {
  std::string Written;
  std::optional<std::string> Decoded;
};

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
  add(rules.Mapping, NC_("name rule", "mapping"));
  add(rules.Tail, NC_("name rule", "tail"));
  add(rules.CodePage, NC_("name rule", "code page"));
  add(rules.Case, NC_("name rule", "case"));
  return names;
}

std::string NameRulesText(const TNameRules& rules) {
  std::string text;
  for (const std::string& name : NameRuleNames(rules)) {
    if (!text.empty()) text += rt::TranslatedInContext("between name rules", ", ");
    text += rt::TranslatedInContext("name rule", name.c_str());
  }
  return text;
}

std::string DifferOnlyInCaseText(const std::vector<std::string>& paths) {
  std::string names;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) {
      names += i + 1 == paths.size() ? rt::TranslatedInContext("between the last two names", " and ")
                                     : rt::TranslatedInContext("between names", ", ");
    }
    names += "\"" + paths[i] + "\"";
  }
  return rt::FormatText(rt::Translated("Found %s, which differ only in case"), {names});
}

TPictureLookup::TPictureLookup(const TSourceFolders& folders, const TConversionOptions& options)
    : Folders(folders), Options(options) {
  CatalogFolders.push_back(AsFolder(folders.Given));
  if (!folders.LinkTarget.empty()) CatalogFolders.push_back(AsFolder(folders.LinkTarget));
}

TResolvedPicture TPictureLookup::Find(const std::string& picture) {
  const TPictureFolder chosen = PictureFolder(picture, Folders, Options.CodePage);
  TResolvedPicture found{ResolvePicturePath(picture, chosen.Folder, Options.CodePage), {}, {}};
  // The system would see a shorter name: only opening it tells what is wrong.
  if (picture.find('\0') != std::string::npos) return found;
  if (!(chosen.Missing ? *chosen.Missing : IsMissingPicture(found.Path))) return found;

  const std::optional<std::string> decoded = Options.CodePage.ToUtf8(picture);
  const TSpellings spellings{Options.CodePage.SlashSeparated(picture),
                             decoded ? std::optional(rt::ToNativeSeparators(*decoded)) : std::nullopt};
  TResolvedPicture byRules;
  if (FindBesideCatalog(spellings, byRules) || FindAsWindowsPath(spellings, byRules)) return byRules;
  return found;
}

// Rules 2 and 3 for the whole path: under each catalog folder, or from the
// root for a path that starts with a separator. As Windows does, "." and
// ".." are folded first, a leading ".." going up from the folder.
bool TPictureLookup::FindBesideCatalog(const TSpellings& spellings, TResolvedPicture& found) {
  static const std::vector<std::string> Root = {"/"};
  const bool fromRoot = !spellings.Written.empty() && spellings.Written[0] == '/';
  std::size_t above = 0;
  TNames names{WithoutDotNames(SplitNames(spellings.Written), &above), std::nullopt};
  if (spellings.Decoded) names.Decoded = WithoutDotNames(SplitNames(*spellings.Decoded));
  for (const std::string& folder : fromRoot ? Root : CatalogFolders) {
    std::string base = folder;
    for (std::size_t up = 0; up < above; ++up) base = ParentFolder(base);
    // The path as written is known to be missing already.
    if (FindDecodedOrByCase(base, names, {}, found)) return true;
  }
  return false;
}

// Rule 4, for a drive, share or rooted path.
bool TPictureLookup::FindAsWindowsPath(const TSpellings& spellings, TResolvedPicture& found) {
  const std::optional<TWindowsPath> written = ParseWindowsPath(spellings.Written);
  if (!written) return false;
  const std::optional<TWindowsPath> decoded = spellings.Decoded ? ParseWindowsPath(*spellings.Decoded) : std::nullopt;
  return FindMapped(*written, decoded, found) || FindByTails(*written, decoded, found);
}

// Under the longest mapping that the path as written or as decoded fits.
bool TPictureLookup::FindMapped(const TWindowsPath& written, const std::optional<TWindowsPath>& decoded,
                                TResolvedPicture& found) {
  const auto writtenMapped = MappedNames(written, Options.Mappings);
  const auto decodedMapped = decoded ? MappedNames(*decoded, Options.Mappings) : std::nullopt;
  if (!writtenMapped && !decodedMapped) return false;
  const TPictureMapping& mapping = *(decodedMapped ? decodedMapped : writtenMapped)->Mapping;
  TNames names;
  if (writtenMapped && writtenMapped->Mapping == &mapping) names.Written = writtenMapped->Names;
  if (decodedMapped) names.Decoded = decodedMapped->Names;
  return FindUnder(AsFolder(mapping.Target), names, {.Mapping = true}, found);
}

// The path's tails, longest first, under the catalog's folders and then
// each search folder.
bool TPictureLookup::FindByTails(const TWindowsPath& written, const std::optional<TWindowsPath>& decoded,
                                 TResolvedPicture& found) {
  const std::size_t tails = std::max(written.Names.size(), decoded ? decoded->Names.size() : 0);
  for (std::size_t first = 0; first < tails; ++first) {
    const TNames names{NamesFrom(first, written.Names), decoded ? NamesFrom(first, decoded->Names) : std::nullopt};
    for (const std::string& folder : CatalogFolders) {
      if (FindUnder(folder, names, {.Tail = true}, found)) return true;
    }
    for (const std::string& folder : Options.SearchFolders) {
      if (FindUnder(AsFolder(folder), names, {.Tail = true}, found)) return true;
    }
  }
  return false;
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
  return FindDecodedOrByCase(folder, names, rules, found);
}

// Rules 2 and 3 under `folder`. The code page counts as a rule only where
// it changed the names that led to the file.
bool TPictureLookup::FindDecodedOrByCase(const std::string& folder, const TNames& names, TNameRules rules,
                                         TResolvedPicture& found) {
  const bool decodedDiffers = names.Decoded && names.Decoded != names.Written;
  if (decodedDiffers) {
    rules.CodePage = true;
    const std::string path = rt::ExpandFileName(JoinedNames(*names.Decoded), folder);
    if (IsFileAt(path)) {
      found = {path, rules, {}};
      return true;
    }
  }
  if (!decodedDiffers && !names.Written) return false;
  return FindByCase(folder, decodedDiffers ? *names.Decoded : *names.Written, rules, found);
}

// Rule 3: each name in turn among its folder's names, compared without
// regard to case; an exact name wins, two or more others leave it open.
// The names hold no "." or "..".
bool TPictureLookup::FindByCase(const std::string& folder, const std::vector<std::string>& names, TNameRules rules,
                                TResolvedPicture& found) {
  if (names.empty()) return false;
  std::string current = folder;
  bool changed = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    const TCaseStep step = StepByCase(current, names[i], last);
    if (step.Outcome == TCaseStep::TOutcome::Missing) return false;
    if (step.Outcome == TCaseStep::TOutcome::Ambiguous) {
      found = {"", rules, DifferOnlyInCaseText(step.Ambiguous)};
      return true;
    }
    current += step.Name;
    if (!last) current += '/';
    changed = changed || step.Name != names[i];
  }
  rules.Case = rules.Case || changed;
  found = {current, rules, {}};
  return true;
}

// One name of a path among the names of the folder `current`.
TPictureLookup::TCaseStep TPictureLookup::StepByCase(const std::string& current, const std::string& name, bool last) {
  const std::vector<std::string> candidates = FolderListings.Matching(
      current, CaseKey(name), last ? TFolderListings::TKind::File : TFolderListings::TKind::Folder);
  if (candidates.empty()) {
    // A folder that can be entered but not read lists nothing; the name as
    // written needs no listing.
    const bool there = last ? IsFileAt(current + name) : IsFolderAt(current + name);
    return there ? TCaseStep{TCaseStep::TOutcome::Found, name, {}} : TCaseStep{TCaseStep::TOutcome::Missing, {}, {}};
  }
  if (std::find(candidates.begin(), candidates.end(), name) != candidates.end()) {
    return {TCaseStep::TOutcome::Found, name, {}};
  }
  if (candidates.size() == 1) return {TCaseStep::TOutcome::Found, candidates[0], {}};
  std::vector<std::string> paths;
  paths.reserve(candidates.size());
  for (const std::string& candidate : candidates) paths.push_back(current + candidate);
  std::sort(paths.begin(), paths.end());  // the listing's order is the file system's
  return {TCaseStep::TOutcome::Ambiguous, {}, std::move(paths)};
}

}  // namespace conversion
