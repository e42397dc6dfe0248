/*
 * Joins the source's folder, its name without the extension and a fixed suffix; whether such a
 * file already exists is not checked.
 */
#include "window/target_suggestion.h"

#include "runtime/filenames.h"

namespace window {

namespace {
constexpr const char* StoredSuffix = "-stored.vrb";
}

std::string SuggestedTarget(const std::string& source) {
  const std::string name = rt::ExtractFileName(source);
  // For "all.vrb" the extension takes 4 of 7 bytes, dot included, leaving "all".
  const std::string stem = name.substr(0, name.size() - rt::ExtractFileExt(name).size());
  return rt::ExtractFolderAtAnyDelimiter(source) + stem + StoredSuffix;
}

}  // namespace window
