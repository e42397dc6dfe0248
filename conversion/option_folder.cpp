/*
 * Makes a folder argument absolute and checks it on disk, so that a bad one fails with the
 * option's name and the system's reason.
 */
#include "conversion/option_folder.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/exceptions.h"
#include "runtime/filenames.h"

namespace conversion {

std::string OptionFolderText(const std::string& folder, const std::string& option, const std::string& reason) {
  return "Folder \"" + folder + "\" given to " + option + ": " + reason;
}

std::string ExistingOptionFolder(const std::string& typed, const std::string& option) {
  std::string folder = rt::ExpandFileName(typed);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0)
    throw rt::Exception(OptionFolderText(folder, option, rt::SystemErrorText(errno)));
  // stat succeeds on a plain file and leaves no error, so ENOTDIR supplies the reason.
  if (!S_ISDIR(info.st_mode)) throw rt::Exception(OptionFolderText(folder, option, rt::SystemErrorText(ENOTDIR)));
  return folder;
}

}  // namespace conversion
