#include "conversion/source_folders.h"

#include <sys/stat.h>

#include <cstdlib>

#include "conversion/picture_file.h"
#include "runtime/filenames.h"

namespace conversion {

TSourceFolders SourceFoldersOf(const std::string& source) {
  TSourceFolders folders{rt::ExtractFolderAtSlash(source), ""};
  struct stat info {};
  if (lstat(source.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return folders;
  if (char* real = realpath(source.c_str(), nullptr)) {
    folders.LinkTarget = rt::ExtractFolderAtSlash(real);
    std::free(real);
  }
  return folders;
}

TPictureFolder PictureFolder(const std::string& picture, const TSourceFolders& folders, const TCodePage& codePage) {
  if (folders.LinkTarget.empty()) return {folders.Given, std::nullopt};
  // A picture that exists but cannot be read keeps the failure it gives,
  // and one found in neither folder is reported under the folder given.
  if (!IsMissingPicture(ResolvePicturePath(picture, folders.Given, codePage))) return {folders.Given, false};
  if (IsMissingPicture(ResolvePicturePath(picture, folders.LinkTarget, codePage))) return {folders.Given, true};
  return {folders.LinkTarget, false};
}

}  // namespace conversion
