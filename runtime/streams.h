#pragma once
// Byte streams and the catalog file's primitives: int32 little-endian,
// single bytes and int32-length-prefixed strings. Every read is checked
// against the bytes left; a short read fails with "Stream read error" before
// anything is allocated for it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class TStream {
public:
  virtual ~TStream() = default;

  // Reads up to `count` bytes; returns how many were read (0 at the end).
  // A read the system refuses fails with ESystemReadError.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // Reads until `count` bytes arrived or the stream ends; how many arrived.
  // Failures as Read's. A file stream reads a large count in parallel.
  virtual std::size_t ReadUpTo(void* buffer, std::size_t count);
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
  static constexpr std::size_t CopyChunkSize = std::size_t{256} * 1024;
};

}  // namespace rt
