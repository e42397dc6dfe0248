#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/streams.h"

namespace rt {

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
  static constexpr std::size_t BufferSize = std::size_t{1024} * 1024;

  TFileStream(const std::string& fileName, TFileMode mode);
  // Takes over an open read-write handle.
  explicit TFileStream(int handle);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override;
  // What the buffer holds, then the rest of a large count straight from
  // the file in parallel slices (ReadAtInSlices).
  std::size_t ReadUpTo(void* buffer, std::size_t count) override;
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
  // From now on, every `step` bytes written are handed to the disk in the
  // background as they reach the file, so that a large file's FlushToDisk
  // waits only for the last of them instead of all at once.
  void WriteBackEvery(std::size_t step) { WriteBackStep = static_cast<std::int64_t>(step); }

private:
  void StartReading();
  void StartWriting();
  std::size_t ReadFromFile(void* buffer, std::size_t count);
  // Bytes from `offset` on reached the file.
  void WroteAt(std::int64_t offset, std::size_t count);

  int Fd = -1;
  std::vector<std::uint8_t> Buffer;  // BufferSize bytes, allocated on first use
  std::size_t BufferPos = 0;         // next byte to serve / next free byte
  std::size_t BufferFill = 0;        // valid bytes when reading
  bool Writing = false;
  std::int64_t FilePos = 0;  // file offset of Buffer[0]
  std::int64_t FileSize = 0;
  bool Special = false;
  std::int64_t WriteBackStep = 0;  // 0: the system's own pace
  std::int64_t WriteBackFrom = 0;  // the first byte not yet handed to the disk
};

}  // namespace rt
