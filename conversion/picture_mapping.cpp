/*
 * Matches Windows paths against user-given prefixes that stand for folders elsewhere. Parsing
 * folds a mapping's prefix to case keys, and a lookup folds the path the same way and compares
 * whole names, so a prefix ending in "bob" doesn't fit a path through "bobby". The caller gets the
 * names left over, to place under the mapping's target.
 */
#include "conversion/picture_mapping.h"

#include "conversion/case_folding.h"
#include "runtime/filenames.h"

namespace conversion {

namespace {

std::vector<std::string> CaseKeys(const TWindowsPath& path) {
  std::vector<std::string> names;
  for (const std::string& name : path.Prefix) names.push_back(CaseKey(name));
  for (const std::string& name : path.Names) names.push_back(CaseKey(name));
  return names;
}

}  // namespace

std::optional<TPictureMapping> ParsePictureMapping(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals + 1 == text.size()) return std::nullopt;
  const std::optional<TWindowsPath> prefix = ParseWindowsPath(rt::ToNativeSeparators(text.substr(0, equals)));
  if (!prefix) return std::nullopt;
  return TPictureMapping{CaseKeys(*prefix), text.substr(equals + 1), text};
}

std::optional<TMappedNames> MappedNames(const TWindowsPath& path, const std::vector<TPictureMapping>& mappings) {
  const std::vector<std::string> names = CaseKeys(path);
  const TPictureMapping* best = nullptr;
  for (const TPictureMapping& mapping : mappings) {
    // Keeps names[i] below within bounds.
    if (mapping.Prefix.size() > names.size()) continue;
    if (best != nullptr && mapping.Prefix.size() <= best->Prefix.size()) continue;
    bool fits = true;
    for (std::size_t i = 0; i < mapping.Prefix.size() && fits; ++i) fits = mapping.Prefix[i] == names[i];
    if (fits) best = &mapping;
  }
  if (best == nullptr) return std::nullopt;
  // Points into the caller's `mappings`, which must outlive the result.
  TMappedNames mapped{best, {}};
  const std::size_t skipped = best->Prefix.size() - path.Prefix.size();
  // Taken from the path itself, not from the case keys, so the names keep their spelling.
  mapped.Names.assign(path.Names.begin() + static_cast<std::ptrdiff_t>(skipped), path.Names.end());
  return mapped;
}

}  // namespace conversion
