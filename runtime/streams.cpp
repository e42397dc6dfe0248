/*
 * Builds typed reads and writes on the stream's virtual Read, Write, Size and Position. Fixed-size
 * reads go through ReadBuffer, which delivers all the bytes asked for or throws EReadError. A
 * string is stored as a 32-bit length followed by its bytes.
 */
#include "runtime/streams.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runtime/exceptions.h"
#include "runtime/little_endian.h"

namespace rt {

// Clamped to 0 for a position past the end: ReadBuffer casts the result to unsigned, where a
// negative number would pass as a huge one.
std::int64_t TStream::BytesLeft() const { return std::max<std::int64_t>(0, Size() - Position()); }

std::size_t TStream::ReadUpTo(void* buffer, std::size_t count) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const std::size_t got = Read(bytes + done, count - done);
    // A Read may return less than asked without being at the end; only 0 stops the loop.
    if (got == 0) break;
    done += got;
  }
  return done;
}

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  if (count == 0) return;
  // Checked before reading, so that a request beyond the end fails with the position unmoved.
  if (static_cast<std::uint64_t>(BytesLeft()) < count) throw EReadError();
  if (Read(buffer, count) != count) throw EReadError();
}

std::int32_t TStream::ReadInt32() {
  std::uint8_t bytes[4];
  ReadBuffer(bytes, sizeof bytes);
  return DecodeInt32(bytes);
}

std::uint8_t TStream::ReadByte() {
  std::uint8_t value = 0;
  ReadBuffer(&value, 1);
  return value;
}

std::string TStream::ReadString() {
  const std::int32_t length = ReadInt32();
  // A negative length is read as an empty string, not as an error; the four length bytes are
  // consumed either way.
  if (length <= 0) return "";
  // Comes before the allocation, so that a damaged length cannot claim up to 2 GiB of memory.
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
  std::uint8_t bytes[4];
  EncodeInt32(value, bytes);
  Write(bytes, sizeof bytes);
}

void TStream::WriteByte(std::uint8_t value) { Write(&value, 1); }

void TStream::WriteString(std::string_view value) {
  // The length must fit the signed 32-bit prefix; a longer string throws before anything is
  // written.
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
    // The source ended before `count` bytes were copied; the chunks already written stay in this
    // stream.
    if (got == 0) throw EReadError();
    Write(chunk.data(), got);
    count -= static_cast<std::int64_t>(got);
  }
}

}  // namespace rt
