#include "runtime/whole_file_reader.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "runtime/exceptions.h"
#include "runtime/file_handles.h"

namespace rt {

TWholeFileReader::TWholeFileReader(const std::string& fileName) {
  const TOpenedFile file = OpenForReading(fileName, true);
  Fd = file.Handle;
  FileSize = file.Size;
}

TWholeFileReader::TWholeFileReader(int handle, std::int64_t size) : Fd(handle), FileSize(size) {}

TWholeFileReader::~TWholeFileReader() { close(Fd); }

void TWholeFileReader::ReadAll(void* buffer, std::size_t count) {
  if (ReadAt(Fd, buffer, count, 0) != count) throw EReadError();
}

std::size_t TWholeFileReader::Read(void* buffer, std::size_t count) {
  std::size_t got = 0;
  // Until one falls short, reads first try the page cache alone: that costs
  // no extra call when the bytes are there, and tells when they are not.
  if (TryCache && count > 0) {
    const std::optional<std::size_t> cached = ReadAtIfCached(Fd, buffer, count, Pos);
    got = cached.value_or(0);
    TryCache = got == count;
    // A cached file can still stop short where the kernel marked it for
    // reading ahead; only a start not in memory at all means the disk, and
    // a system that cannot tell has not shown a wait.
    if (cached && Pos == 0 && got == 0) Waited = true;
  }
  if (got < count)
    got += ReadAt(Fd, static_cast<std::uint8_t*>(buffer) + got, count - got, Pos + static_cast<std::int64_t>(got));
  Pos += static_cast<std::int64_t>(got);
  return got;
}

void TWholeFileReader::Write(const void*, std::size_t) { throw EWriteError(); }

void TWholeFileReader::SetPosition(std::int64_t position) { Pos = std::max<std::int64_t>(0, position); }

}  // namespace rt
