/*
 * Keeps one buffer as a window on the file, holding either bytes read ahead or bytes waiting to be
 * written, never both. FilePos is the offset of the window's first byte, so FilePos plus BufferPos
 * is the logical position in both modes. StartReading and StartWriting switch the mode and must
 * run before the buffer is touched. Written bytes pass from the buffer through Flush to WriteAt,
 * or go there directly when the piece is large.
 */
#include "runtime/file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/exceptions.h"
#include "runtime/file_handles.h"
#include "runtime/filenames.h"
#include "runtime/sliced_read.h"

namespace rt {

namespace {

TOpenedFile OpenInMode(const std::string& fileName, TFileMode mode) {
  if (mode == TFileMode::OpenRead) return OpenForReading(fileName, false);
  const int handle = open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (handle < 0) {
    const std::string systemText = SystemErrorText(errno);
    throw EFCreateError(ExpandFileName(fileName), systemText);
  }
  return {handle, 0};
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) {
  const TOpenedFile file = OpenInMode(fileName, mode);
  Fd = file.Handle;
  FileSize = file.Size;
  Special = file.Special;
}

TFileStream::TFileStream(int handle) : Fd(handle) {
  const off_t end = lseek(handle, 0, SEEK_END);
  FileSize = end > 0 ? static_cast<std::int64_t>(end) : 0;
}

TFileStream::~TFileStream() {
  if (Fd < 0) return;
  try {
    Flush();
  } catch (const EWriteError&) {
    // Nothing can report it here; callers that care call Flush() or Close().
  }
  close(Fd);
}

// BufferFill is already 0 in write mode, so after the flush the next read starts with an empty
// buffer. A failing flush leaves the stream in write mode, its bytes pending.
void TFileStream::StartReading() {
  if (!Writing) return;
  Flush();
  Writing = false;
}

void TFileStream::StartWriting() {
  if (Writing) return;
  // Read-ahead is dropped and the window moved to the logical position: with FilePos 0 and 100 of
  // 4096 buffered bytes served, the next write lands at 100, not at 4096.
  FilePos += static_cast<std::int64_t>(BufferPos);
  BufferPos = 0;
  BufferFill = 0;
  Writing = true;
}

std::size_t TFileStream::ReadFromFile(void* buffer, std::size_t count) {
  const std::size_t got = ReadAt(Fd, buffer, count, FilePos);
  FilePos += static_cast<std::int64_t>(got);
  return got;
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  if (Fd < 0) throw EReadError();
  StartReading();
  auto* out = static_cast<std::uint8_t*>(buffer);
  const std::size_t fromBuffer = std::min(count, BufferFill - BufferPos);
  if (fromBuffer > 0) std::memcpy(out, Buffer.data() + BufferPos, fromBuffer);
  BufferPos += fromBuffer;
  if (fromBuffer == count) return count;

  // The buffer is used up: move its window to the current position.
  FilePos += static_cast<std::int64_t>(BufferFill);
  BufferPos = 0;
  BufferFill = 0;
  const std::size_t remaining = count - fromBuffer;
  if (remaining >= BufferSize) return fromBuffer + ReadFromFile(out + fromBuffer, remaining);

  Buffer.resize(BufferSize);
  // Not ReadFromFile, which would advance FilePos: it has to stay at the offset of Buffer[0] while
  // the buffer holds data.
  BufferFill = ReadAt(Fd, Buffer.data(), BufferSize, FilePos);
  const std::size_t fromRefill = std::min(remaining, BufferFill);
  std::memcpy(out + fromBuffer, Buffer.data(), fromRefill);
  BufferPos = fromRefill;
  return fromBuffer + fromRefill;
}

std::size_t TFileStream::ReadUpTo(void* buffer, std::size_t count) {
  // Offsets of a FIFO or device are no places in a file to read apart.
  if (Fd < 0 || Special || count < BufferSize) return TStream::ReadUpTo(buffer, count);
  StartReading();
  auto* out = static_cast<std::uint8_t*>(buffer);
  // Needs no limit: the buffer holds at most BufferSize bytes and count is at least that, so count
  // - fromBuffer below cannot wrap.
  const std::size_t fromBuffer = BufferFill - BufferPos;
  if (fromBuffer > 0) std::memcpy(out, Buffer.data() + BufferPos, fromBuffer);
  FilePos += static_cast<std::int64_t>(BufferFill);
  BufferPos = 0;
  BufferFill = 0;
  const std::size_t got = ReadAtInSlices(Fd, out + fromBuffer, count - fromBuffer, FilePos);
  FilePos += static_cast<std::int64_t>(got);
  return fromBuffer + got;
}

void TFileStream::Write(const void* buffer, std::size_t count) {
  if (Fd < 0) throw EWriteError();
  StartWriting();
  // With 1048570 bytes pending, 10 more would exceed 1048576 and force a flush. A piece of
  // BufferSize or more therefore finds BufferPos at 0, and its direct write at FilePos cannot
  // overlap pending bytes.
  if (BufferPos + count > BufferSize) Flush();
  if (count >= BufferSize) {
    WriteAt(Fd, buffer, count, FilePos);
    WroteAt(FilePos, count);
    FilePos += static_cast<std::int64_t>(count);
  } else if (count > 0) {
    Buffer.resize(BufferSize);
    std::memcpy(Buffer.data() + BufferPos, buffer, count);
    BufferPos += count;
  }
  FileSize = std::max(FileSize, Position());
}

void TFileStream::CopyFrom(TStream& source, std::int64_t count) {
  if (Fd < 0) throw EWriteError();
  if (count <= 0) return;
  StartWriting();
  Buffer.resize(BufferSize);
  while (count > 0) {
    if (BufferPos == BufferSize) Flush();
    const auto room = static_cast<std::int64_t>(BufferSize - BufferPos);
    const auto wanted = static_cast<std::size_t>(std::min(count, room));
    const std::size_t got = source.Read(Buffer.data() + BufferPos, wanted);
    if (got == 0) throw EReadError();
    BufferPos += got;
    count -= static_cast<std::int64_t>(got);
    FileSize = std::max(FileSize, Position());
  }
}

void TFileStream::SetSize(std::int64_t size) {
  if (Fd < 0) throw EWriteError();
  size = std::max<std::int64_t>(0, size);
  const std::int64_t position = std::min(Position(), size);
  // Buffered bytes past the new end are dropped, not written first.
  if (Writing && size >= FilePos) {
    // With FilePos 1000, 500 bytes pending and a new size of 1200, the position becomes 1200 and
    // the first 200 pending bytes stay to be written.
    BufferPos = static_cast<std::size_t>(position - FilePos);
  } else {
    FilePos = position;
    BufferPos = 0;
    BufferFill = 0;
  }
  if (ftruncate(Fd, static_cast<off_t>(size)) != 0) throw ESystemWriteError(errno);
  FileSize = size;
}

// When WriteAt throws, BufferPos is unchanged, so a later call writes the same bytes again at the
// same offset.
void TFileStream::Flush() {
  if (!Writing || BufferPos == 0) return;
  WriteAt(Fd, Buffer.data(), BufferPos, FilePos);
  WroteAt(FilePos, BufferPos);
  FilePos += static_cast<std::int64_t>(BufferPos);
  BufferPos = 0;
}

void TFileStream::WroteAt(std::int64_t offset, std::size_t count) {
  if (WriteBackStep == 0) return;
  // Bytes written again before the mark (a position set back) wait for
  // FlushToDisk, as they would without this.
  const std::int64_t end = offset + static_cast<std::int64_t>(count);
  // With a step of 100 and two writes of 60 bytes from offset 0, the first ends at 60 and waits;
  // the second ends at 120, hands over bytes 0 to 119 and moves the mark to 120.
  if (end - WriteBackFrom < WriteBackStep) return;
  // Only a start of the disk's work: its failures, if any, are FlushToDisk's
  // to report, so the result is not looked at here.
  (void)sync_file_range(Fd, WriteBackFrom, end - WriteBackFrom, SYNC_FILE_RANGE_WRITE);
  WriteBackFrom = end;
}

void TFileStream::FlushToDisk() {
  Flush();
  if (fsync(Fd) != 0) throw ESystemWriteError(errno);
}

void TFileStream::Close() {
  if (Fd < 0) return;
  Flush();
  const int handle = Fd;
  // Forgotten before closing: Linux releases the descriptor even when close reports an error, and
  // a second close by the destructor could hit a reused number.
  Fd = -1;
  if (close(handle) != 0) throw ESystemWriteError(errno);
}

int TFileStream::ReleaseHandle() {
  Flush();
  const int handle = Fd;
  Fd = -1;
  return handle;
}

void TFileStream::SetPosition(std::int64_t position) {
  position = std::max<std::int64_t>(0, position);
  if (Writing) {
    // Pending bytes belong at the old offset and must reach the file before FilePos changes.
    Flush();
    FilePos = position;
    return;
  }
  // Seeking inside what was read keeps the buffer: reading a header and
  // going back costs no system call.
  if (position >= FilePos && position <= FilePos + static_cast<std::int64_t>(BufferFill)) {
    BufferPos = static_cast<std::size_t>(position - FilePos);
    return;
  }
  FilePos = position;
  BufferPos = 0;
  BufferFill = 0;
}

}  // namespace rt
