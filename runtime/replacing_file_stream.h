#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/file_stream.h"
#include "runtime/streams.h"

namespace rt {

// Writes a file so that it either appears complete or not at all: bytes go
// to a temporary file in the target's folder, and Commit() flushes them to
// disk and renames the temporary over the target (through a symbolic link
// to the file it names, keeping the old file's permission bits, and its
// owner and group where the process may set them). Without Commit() the
// temporary is removed and the target is untouched. Other hard links to the
// old file keep the old bytes.
// The temporary is ".NAME.being-saved.XXXXXXXX" (NAME: the target's name,
// cut to 200 bytes; X: a letter or digit), mode 0600, and holds an
// exclusive flock for its whole life: creating one removes those of the
// same target left by a process that could not clean up, that is lock
// free, regular, the user's own, mode 0600 and empty or starting with
// `contentStart`. Any other file is left alone.
class TReplacingFileStream : public TStream {
public:
  // Fails with EFCreateError naming the target's absolute path when the
  // target cannot be created or replaced. The file replaced is the one
  // open() finds under `targetFileName` (".." after a symbolic link to a
  // folder is the parent of its target); messages show the name with "."
  // and ".." removed.
  // `contentStart`: the bytes every file written through it starts with
  // (its format's signature), by which a stale temporary is recognised.
  TReplacingFileStream(const std::string& targetFileName, std::string_view contentStart);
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

  // EFCreateError naming the target when the target's folder cannot be
  // opened or the rename is refused, EWriteError when flushing fails: the
  // target is then untouched. After the rename only a failed sync of the
  // folder is reported (EWriteError). Reads and writes fail afterwards.
  void Commit();

private:
  void ReleaseLock();

  std::string ReportedPath;   // the target's absolute name, as messages show it
  std::string TargetPath;     // the file that is replaced (symlinks resolved)
  std::string TemporaryPath;
  std::unique_ptr<TFileStream> Temporary;
  int LockHandle = -1;       // shares the temporary's lock, kept past its closing until the rename
  unsigned ModeOfNewFile = 0;  // the bits a new target gets, as the umask was at the start
  bool Committed = false;
};

}  // namespace rt
