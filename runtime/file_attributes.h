#pragma once
// What a file written to replace another takes over from it, or, for a new
// file, from its folder, so that replacing changes the content only.

#include <sys/stat.h>

namespace rt {

// Gives `replacement` (a new file of this process) the owner of the old
// file `old` where the process may set it, else its group where it may;
// its permission bits without the set-user-ID and set-group-ID bits; its
// ACL and its user.* extended attributes. `oldHandle` is the old file open
// for reading, or -1 when it could not be opened (then owner and bits
// only). An attribute the file system refuses is skipped; bits that cannot
// be set fail with ESystemWriteError.
void TakeOverAttributes(int replacement, const struct stat& old, int oldHandle);

// Gives `replacement`, created in `folder` with mode 0600, what a file the
// system creates there with mode 0666 gets: the folder's default ACL when
// it has one (its owner, mask and others entries limited to 0666), else
// `modeWithoutAcl`. ESystemWriteError when the bits cannot be set.
void GiveNewFileAttributes(int replacement, int folder, mode_t modeWithoutAcl);

}  // namespace rt
