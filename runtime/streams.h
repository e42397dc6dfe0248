#pragma once
// Byte streams and the catalog file's primitives: int32 little-endian,
// single bytes and int32-length-prefixed strings. Every read is checked
// against the bytes left; a short read fails with "Stream read error" before
// anything is allocated for it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/backup_copy.h"

namespace rt {

class TStream {
public:
  virtual ~TStream() = default;

  // Reads up to `count` bytes; returns how many were read (0 at the end).
  // A read the system refuses fails with ESystemReadError.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // Writes all `count` bytes or fails with EWriteError (a file's carries
  // the system's reason: ESystemWriteError).
  virtual void Write(const void* buffer, std::size_t count) = 0;
  virtual std::int64_t Position() const = 0;
  // A position past the end is allowed (reads there give nothing, a write
  // fills the gap with zeros); a negative one is taken as 0.
  virtual void SetPosition(std::int64_t position) = 0;
  virtual std::int64_t Size() const = 0;
  // A FIFO, device or socket: what the system refuses to read there says
  // nothing about the data a regular file would hold.
  virtual bool IsSpecialFile() const { return false; }

  std::int64_t BytesLeft() const;

  // Exactly `count` bytes or EReadError (nothing is consumed on failure
  // when the shortfall is known up front).
  void ReadBuffer(void* buffer, std::size_t count);

  std::int32_t ReadInt32();
  std::uint8_t ReadByte();
  // Length N then N bytes; N <= 0 gives the empty string and nothing more.
  // N larger than the bytes left fails before allocating.
  std::string ReadString();
  // Reads `count` bytes into a new buffer, checked against the bytes left
  // before it is allocated; a negative count is a read error too.
  std::vector<std::uint8_t> ReadBytes(std::int64_t count);

  void WriteInt32(std::int32_t value);
  void WriteByte(std::uint8_t value);
  // Fails with EWriteError for 2 GiB or more: the length would not fit.
  void WriteString(std::string_view value);

  // Writes `count` bytes read from `source` at its position, in bounded
  // chunks, so that memory does not grow with `count`. EReadError when the
  // source ends early or cannot be read (what was copied stays written),
  // EWriteError when writing fails.
  virtual void CopyFrom(TStream& source, std::int64_t count);

  // The most a copy holds in memory at once.
  static constexpr std::size_t CopyChunkSize = 256 * 1024;
};

// A growable in-memory stream.
class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}
  TMemoryStream(const void* data, std::size_t size);

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return Pos; }
  void SetPosition(std::int64_t position) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(Bytes.size()); }

  std::vector<std::uint8_t> Bytes;

private:
  std::int64_t Pos = 0;
};

enum class TFileMode {
  // Opening never blocks on a FIFO or device; failures are EFOpenError.
  OpenRead,  // existing file, reading; a directory fails ("Is a directory")
  Create,    // create or empty, reading and writing; failure is EFCreateError
};

// A buffered file stream: items are served from a large buffer, so reading
// or writing many small items makes few system calls; a read or write larger
// than the buffer goes straight between the file and the caller's storage.
// Size() is the size seen at opening, grown by this stream's own writes.
// Destruction writes what is still buffered but cannot report a failure:
// call Flush() (or Close()) to see it.
class TFileStream : public TStream {
public:
  // Large enough that the writes of a conversion, record bytes between
  // pictures, reach the file in few, large pieces.
  static constexpr std::size_t BufferSize = 1024 * 1024;

  TFileStream(const std::string& fileName, TFileMode mode);
  // Takes over an open read-write handle.
  explicit TFileStream(int handle);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return FilePos + static_cast<std::int64_t>(BufferPos); }
  void SetPosition(std::int64_t position) override;
  std::int64_t Size() const override { return FileSize; }
  bool IsSpecialFile() const override { return Special; }
  // Reads from `source` straight into the write buffer: the bytes are
  // copied once, by the source's read.
  void CopyFrom(TStream& source, std::int64_t count) override;

  // Cuts the file (and what is buffered) to `size` bytes and moves the
  // position there when it was further; EWriteError on failure.
  void SetSize(std::int64_t size);

  // Writes buffered bytes to the file; EWriteError on failure.
  void Flush();
  // Flush, then fsync; EWriteError on failure.
  void FlushToDisk();
  // Flush and close the handle; EWriteError on failure (a failed flush
  // leaves the handle to the destructor). Later reads and writes fail.
  void Close();
  // Flush, then hand the handle to the caller, who closes it. Later reads
  // and writes fail.
  int ReleaseHandle();
  int Handle() const { return Fd; }

private:
  void StartReading();
  void StartWriting();
  std::size_t ReadFromFile(void* buffer, std::size_t count);

  int Fd = -1;
  std::vector<std::uint8_t> Buffer;  // BufferSize bytes, allocated on first use
  std::size_t BufferPos = 0;   // next byte to serve / next free byte
  std::size_t BufferFill = 0;  // valid bytes when reading
  bool Writing = false;
  std::int64_t FilePos = 0;    // file offset of Buffer[0]
  std::int64_t FileSize = 0;
  bool Special = false;
};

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
  int LockHandle = -1;       // shares the temporary's lock, kept past its closing until the rename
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

// A regular file opened to be read whole, unbuffered: one size query, then
// reads straight into the caller's storage, whole or in pieces as a copy
// (CopyFrom) asks for them. Opening never blocks on FIFOs or devices:
// anything but a regular file fails with EFOpenError carrying the system's
// text ("Is a directory") or "Not a regular file". Writing fails.
class TWholeFileReader : public TStream {
public:
  explicit TWholeFileReader(const std::string& fileName);
  // Takes over `handle`, open for reading on a regular file of `size` bytes.
  TWholeFileReader(int handle, std::int64_t size);
  ~TWholeFileReader() override;
  TWholeFileReader(const TWholeFileReader&) = delete;
  TWholeFileReader& operator=(const TWholeFileReader&) = delete;

  // Exactly `count` bytes from the start, or EReadError (the file shrank).
  void ReadAll(void* buffer, std::size_t count);

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return Pos; }
  void SetPosition(std::int64_t position) override;
  // The size seen at opening.
  std::int64_t Size() const override { return FileSize; }

  // Whether the first read had to wait for the disk: the file's start was
  // not in the page cache. Not where the system cannot tell.
  bool WaitedForDisk() const { return Waited; }

private:
  int Fd = -1;
  std::int64_t FileSize = 0;
  std::int64_t Pos = 0;
  bool TryCache = true;
  bool Waited = false;
};

}  // namespace rt
