#pragma once
// A record's items laid out in memory by put functions and handed to a
// stream in one write: the writing side of TBlockReader, so that a record
// costs one call through the stream interface instead of one per item.

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/little_endian.h"
#include "runtime/streams.h"

namespace rt {

class TRecordBuilder {
public:
  // Room for a typical record from the start.
  TRecordBuilder() { Bytes.reserve(1024); }

  void PutInt32(std::int32_t value) {
    std::uint8_t bytes[4];
    EncodeInt32(value, bytes);
    Bytes.insert(Bytes.end(), bytes, bytes + 4);
  }
  void PutByte(std::uint8_t value) { Bytes.push_back(value); }
  // Length, then the bytes; EWriteError for 2 GiB or more, as
  // TStream::WriteString.
  void PutString(std::string_view value);

  // What was put so far.
  const std::uint8_t* Data() const { return Bytes.data(); }
  std::size_t Size() const { return Bytes.size(); }

  // Writes what was put and starts afresh, also when the write fails.
  void WriteTo(TStream& stream);
  // Takes back what was put after the first `size` bytes.
  void Truncate(std::size_t size) {
    if (size < Bytes.size()) Bytes.resize(size);
  }

private:
  std::vector<std::uint8_t> Bytes;
};

}  // namespace rt
