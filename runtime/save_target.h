#pragma once
// Where a save to a name lands: the folder, and the name in it, of the file
// that opening the name would reach.

#include <string>

#include "runtime/owned_handle.h"

namespace rt {

struct TSaveTarget {
  TOwnedHandle Folder;  // open for reading (and syncing), relative to which the save works
  std::string Name;     // the last name, no symbolic link; the file may not exist
};

// Walks `absolutePath` name by name as the kernel does, ".." included (the
// parent of the folder reached, not of a link's name), following symbolic
// links as the kernel follows them with fs.protected_symlinks = 1 whatever
// the machine's setting: in a world-writable sticky folder (/tmp) only a
// link owned by this process's user or by the folder's owner. Fails with
// EFCreateError(reportedPath, the system's text): "Permission denied" for a
// link it may not follow, "Is a directory" for a name that ends in a folder
// or a slash, and what the system says of a name that cannot be looked up.
TSaveTarget FindSaveTarget(const std::string& absolutePath, const std::string& reportedPath);

}  // namespace rt
