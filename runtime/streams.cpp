#include "runtime/streams.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runtime/exceptions.h"

namespace rt {

std::int64_t TStream::BytesLeft() const { return std::max<std::int64_t>(0, Size() - Position()); }

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  if (count == 0) return;
  if (static_cast<std::uint64_t>(BytesLeft()) < count) throw EReadError();
  if (Read(buffer, count) != count) throw EReadError();
}

std::int32_t TStream::ReadInt32() {
  std::uint8_t bytes[4];
  ReadBuffer(bytes, sizeof bytes);
  const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                              std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
  return static_cast<std::int32_t>(value);
}

std::uint8_t TStream::ReadByte() {
  std::uint8_t value = 0;
  ReadBuffer(&value, 1);
  return value;
}

std::string TStream::ReadString() {
  const std::int32_t length = ReadInt32();
  if (length <= 0) return "";
  if (BytesLeft() < length) throw EReadError();
  std::string value(static_cast<std::size_t>(length), '\0');
  ReadBuffer(value.data(), value.size());
  return value;
}

std::vector<std::uint8_t> TStream::ReadBytes(std::int64_t count) {
  if (count < 0 || BytesLeft() < count) throw EReadError();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void TStream::WriteInt32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  Write(bytes, sizeof bytes);
}

void TStream::WriteByte(std::uint8_t value) { Write(&value, 1); }

void TStream::WriteString(std::string_view value) {
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) throw EWriteError();
  WriteInt32(static_cast<std::int32_t>(value.size()));
  Write(value.data(), value.size());
}

void TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count <= 0) return;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(count, CopyChunkSize)));
  while (count > 0) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(count, CopyChunkSize));
    const std::size_t got = source.Read(chunk.data(), wanted);
    if (got == 0) throw EReadError();
    Write(chunk.data(), got);
    count -= static_cast<std::int64_t>(got);
  }
}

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
  if (count > Bytes.max_size() - start) throw EWriteError();
  if (start + count > Bytes.size()) Bytes.resize(start + count);
  std::memcpy(Bytes.data() + start, buffer, count);
  Pos += static_cast<std::int64_t>(count);
}

void TMemoryStream::SetPosition(std::int64_t position) { Pos = std::max<std::int64_t>(0, position); }

}  // namespace rt
