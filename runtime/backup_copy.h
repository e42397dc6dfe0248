#pragma once
// The backup a save keeps of the file it replaces, named as GNU cp names
// its backups: TARGET + suffix (simple), TARGET.~N~ (numbered), or
// numbered only where numbered ones exist already (existing).

#include <sys/stat.h>

#include <string>

namespace rt {

enum class TBackupKind { None, Simple, Numbered, Existing };

struct TBackupPolicy {
  TBackupKind Kind = TBackupKind::None;
  std::string Suffix = "~";  // of simple backups; never holds a slash
};

// The backup's name for the file `name` in `folder` (an open folder),
// empty for TBackupKind::None. A numbered backup takes one more than the
// highest number there.
std::string BackupName(int folder, const std::string& name, const TBackupPolicy& policy);

// Makes `backup` (in `folder`, replacing an older one) hold what the file
// `name` there holds: a hard link to it, or where the file system has none,
// a copy with its permission bits read from `oldHandle` (the old file open
// for reading; `old` its state). EFCreateError naming `reportedBackup` when
// neither can be made.
void MakeBackup(int folder, const std::string& name, const std::string& backup, int oldHandle, const struct stat& old,
                const std::string& reportedBackup);

}  // namespace rt
