#pragma once
// System-call loops shared by the file streams: positioned reads and writes
// that retry after interruptions and short transfers, and the non-blocking
// open used for every file opened to be read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

struct TOpenedFile {
  int Handle = -1;
  std::int64_t Size = 0;
  bool Special = false;  // a FIFO, device or socket
};

// Opens `fileName` read-only without blocking on FIFOs or devices, then puts
// the handle back into blocking mode unless it is a regular file. A
// directory fails with EFOpenError and the text of EISDIR; with
// `regularOnly`, any other non-regular file fails with
// EFOpenError(NotRegularFileText).
TOpenedFile OpenForReading(const std::string& fileName, bool regularOnly);

// Up to `count` bytes from `offset`; fewer only at the end of the file.
// ESystemReadError when the system reports a failure.
std::size_t ReadAt(int handle, void* buffer, std::size_t count, std::int64_t offset);

// What of `count` bytes at `offset` the page cache holds, read without
// waiting for the disk: fewer than `count` (0 included) when the rest is not
// there or the file ends; nothing when the system cannot tell. EReadError
// when the system reports a failure.
std::optional<std::size_t> ReadAtIfCached(int handle, void* buffer, std::size_t count, std::int64_t offset);

// All `count` bytes at `offset`, or ESystemWriteError with the system's reason.
void WriteAt(int handle, const void* buffer, std::size_t count, std::int64_t offset);

}  // namespace rt
