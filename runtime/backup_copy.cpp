/*
 * Picks a backup name for a file about to be replaced, then makes that name hold the old content.
 * Numbered names come from scanning the folder, so BackupName has to run before MakeBackup, which
 * takes its result. MakeBackup tries a hard link first and copies the bytes only where linking is
 * impossible.
 */
#include "runtime/backup_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/file_handles.h"
#include "runtime/owned_handle.h"

namespace rt {

namespace {

// N of a name NAME.~N~, 0 for any other name.
unsigned long long BackupNumber(const std::string& entry, const std::string& name) {
  const std::string start = name + ".~";
  // The shortest match has one digit and the closing '~': for "a", "a.~7~" is 5 characters, 3 of
  // them the start.
  if (entry.size() < start.size() + 2 || entry.compare(0, start.size(), start) != 0 || entry.back() != '~') return 0;
  unsigned long long number = 0;
  for (std::size_t i = start.size(); i + 1 < entry.size(); ++i) {
    if (entry[i] < '0' || entry[i] > '9') return 0;
    number = number * 10 + static_cast<unsigned>(entry[i] - '0');
  }
  return number;
}

unsigned long long HighestBackupNumber(int folder, const std::string& name) {
  // Opened anew because closedir closes its descriptor; the caller's `folder` stays open.
  const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return 0;
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(fdopendir(listed), closedir);
  if (entries == nullptr) {
    // A failed fdopendir has not taken the descriptor over.
    close(listed);
    return 0;
  }
  unsigned long long highest = 0;
  while (const dirent* entry = readdir(entries.get())) highest = std::max(highest, BackupNumber(entry->d_name, name));
  return highest;
}

bool HasNoHardLinks(int errorNumber) {
  return errorNumber == EPERM || errorNumber == EXDEV || errorNumber == EMLINK || errorNumber == EOPNOTSUPP;
}

void CopyInto(int folder, const std::string& backup, int oldHandle, const struct stat& old,
              const std::string& reportedBackup) {
  const auto fail = [&](int errorNumber) { return EFCreateError(reportedBackup, SystemErrorText(errorNumber)); };
  if (oldHandle < 0) throw fail(EACCES);
  // Readable by the owner alone until the content is complete; the old file's bits follow below.
  const TOwnedHandle copy(openat(folder, backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!copy.Valid()) throw fail(errno);
  std::vector<char> chunk(1 << 20);
  for (std::int64_t offset = 0;;) {
    const std::size_t got = ReadAt(oldHandle, chunk.data(), chunk.size(), offset);
    if (got == 0) break;
    WriteAt(copy.Get(), chunk.data(), got, offset);
    offset += static_cast<std::int64_t>(got);
  }
  // The mode is set before fsync so that the flush covers it too.
  if (fchmod(copy.Get(), old.st_mode & 0777) != 0 || fsync(copy.Get()) != 0) throw fail(errno);
}

}  // namespace

std::string BackupName(int folder, const std::string& name, const TBackupPolicy& policy) {
  switch (policy.Kind) {
    case TBackupKind::None: return "";
    case TBackupKind::Simple: return name + policy.Suffix;
    case TBackupKind::Numbered:
    case TBackupKind::Existing: {
      const unsigned long long highest = HighestBackupNumber(folder, name);
      if (highest == 0 && policy.Kind == TBackupKind::Existing) return name + policy.Suffix;
      // Gaps are not filled: with .~1~ and .~3~ present, the next is .~4~.
      return name + ".~" + std::to_string(highest + 1) + "~";
    }
  }
  return "";
}

void MakeBackup(int folder, const std::string& name, const std::string& backup, int oldHandle, const struct stat& old,
                const std::string& reportedBackup) {
  // An older backup of that name goes: the newest is what was replaced.
  if (unlinkat(folder, backup.c_str(), 0) != 0 && errno != ENOENT) {
    throw EFCreateError(reportedBackup, SystemErrorText(errno));
  }
  // The link shares the old file's inode, so the caller must put a new file under `name`; writing
  // the old one in place would change the backup too.
  if (linkat(folder, name.c_str(), folder, backup.c_str(), 0) == 0) return;
  if (!HasNoHardLinks(errno)) throw EFCreateError(reportedBackup, SystemErrorText(errno));
  CopyInto(folder, backup, oldHandle, old, reportedBackup);
}

}  // namespace rt
