/*
 * Reads and writes a byte vector at one shared position, which each call moves on by the bytes it
 * handled. The position may lie past the end: reading there gives 0.
 */
#include "runtime/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "runtime/exceptions.h"

namespace rt {

TMemoryStream::TMemoryStream(const void* data, std::size_t size)
    : Bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size) {}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  if (Pos >= Size() || count == 0) return 0;
  const std::size_t available = Bytes.size() - static_cast<std::size_t>(Pos);
  const std::size_t taken = std::min(count, available);
  std::memcpy(buffer, Bytes.data() + Pos, taken);
  Pos += static_cast<std::int64_t>(taken);
  return taken;
}

void TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  const auto start = static_cast<std::size_t>(Pos);
  // Compared by subtraction, as start + count could wrap.
  if (count > Bytes.max_size() - start) throw EWriteError();
  // Resizing fills any gap with zeros: 4 bytes held, position 6 and 2 written give 8, with bytes 4
  // and 5 zero.
  if (start + count > Bytes.size()) Bytes.resize(start + count);
  std::memcpy(Bytes.data() + start, buffer, count);
  Pos += static_cast<std::int64_t>(count);
}

void TMemoryStream::SetPosition(std::int64_t position) { Pos = std::max<std::int64_t>(0, position); }

}  // namespace rt
