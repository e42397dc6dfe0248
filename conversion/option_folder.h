#pragma once
// A folder named on the command line (--map, --search): one that is not
// there is a wrong argument, not a reason for every picture to fail.

#include <string>

namespace conversion {

// "Folder \"%s\" given to %s: %s": the absolute folder, the option, the reason.
std::string OptionFolderText(const std::string& folder, const std::string& option, const std::string& reason);

// `typed` against the current folder; fails with OptionFolderText when it
// names no folder.
std::string ExistingOptionFolder(const std::string& typed, const std::string& option);

}  // namespace conversion
