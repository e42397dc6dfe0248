#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/backup_copy.h"
#include "runtime/file_stream.h"
#include "runtime/streams.h"

namespace rt {

// Writes a file so that it either appears complete or not at all: bytes go
// to a temporary file in the target's folder, and Commit() flushes them to
// disk and renames the temporary over the target. Symbolic links are
// followed as the kernel follows them with fs.protected_symlinks = 1 (in a
// world-writable sticky folder only a link of this user or of the folder's
// owner), so that a link stays a link. The new file gets the old one's
// owner where the process may set it (else its group where it may), its
// permission bits without the set-ID bits, its ACL and its user.*
// extended attributes; a new target gets what the folder's default ACL
// gives a new file, else 0666 less the umask. Without Commit() the
// temporary is removed and the target is untouched. Other hard links to the
// old file keep the old bytes.
// The folder is opened once: the temporary, the stale ones, the rename and
// the folder's sync all go through that handle, so that a folder renamed
// meanwhile is still the one written to.
// The temporary is ".NAME.being-saved.XXXXXXXX" (NAME: the target's name,
// cut to 200 bytes; X: a letter or digit), created with mode 0600, and
// holds an exclusive flock for its whole life: creating one removes those
// of the same target left by a process that could not clean up, that is
// lock free, regular, the user's own and empty or starting with
// `contentStart`, whatever its mode (a save killed just before its rename
// leaves one with the target's). Any other file is left alone.
class TReplacingFileStream : public TStream {
public:
  // Fails with EFCreateError naming the target's absolute path when the
  // target cannot be created or replaced. The file replaced is the one
  // open() finds under `targetFileName` (".." after a symbolic link to a
  // folder is the parent of its target); messages show the name with "."
  // and ".." removed.
  // `contentStart`: the bytes every file written through it starts with
  // (its format's signature), by which a stale temporary is recognised.
  // `backup`: whether and how the replaced file is kept, once the new one
  // is complete and just before the rename (a failed save leaves none).
  TReplacingFileStream(const std::string& targetFileName, std::string_view contentStart,
                       const TBackupPolicy& backup = {});
  ~TReplacingFileStream() override;
  TReplacingFileStream(const TReplacingFileStream&) = delete;
  TReplacingFileStream& operator=(const TReplacingFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override;
  void SetPosition(std::int64_t position) override;
  std::int64_t Size() const override;
  void CopyFrom(TStream& source, std::int64_t count) override;
  // As TFileStream::SetSize.
  void SetSize(std::int64_t size);

  // Puts every byte written so far on disk (EWriteError on failure), so
  // that a caller can still decide against the rename once only the rename
  // is left; Commit() does it too.
  void SyncToDisk();

  // EFCreateError naming the target when the rename is refused or the file
  // at the target's name is not the one whose owner and permissions were
  // read just before (TargetReplacedMeanwhileText), EWriteError when
  // flushing fails: the target is then untouched. After the rename only a
  // failed sync of the folder is reported, as EUnconfirmedWrite. Reads and
  // writes fail afterwards.
  void Commit();
  // The absolute name of the backup that Commit() made, empty when none.
  const std::string& BackupPath() const { return MadeBackup; }

private:
  void ReleaseLock();
  void RemoveTemporary();

  std::string ReportedPath;   // the target's absolute name, as messages show it
  int FolderHandle = -1;      // the folder of the file that is replaced (symlinks followed)
  std::string TargetName;     // that file's name in it
  std::string TemporaryName;  // in the same folder
  std::unique_ptr<TFileStream> Temporary;
  int LockHandle = -1;         // shares the temporary's lock, kept past its closing until the rename
  unsigned ModeOfNewFile = 0;  // the bits a new target gets, as the umask was at the start
  TBackupPolicy Backup;
  std::string MadeBackup;
  bool Committed = false;
};

// Fails as creating a TReplacingFileStream for `targetFileName` would,
// before anything is written: a name that is empty, a folder, in a folder
// that is missing or where no file can be created, a file that cannot be
// replaced. Creates nothing that stays.
void CheckReplaceableTarget(const std::string& targetFileName);

}  // namespace rt
