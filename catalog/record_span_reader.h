#pragma once
// Reads a catalog's items from bytes already in memory, for the movie
// record parser, with the get functions and failures of rt::TBlockReader,
// except that a negative string length, which this system's writer never
// writes, fails too: what a recovering load reads this way past damage
// holds its texts as they would be written. Strict, it also refuses an
// integer below -1 and a text with a control byte other than tab, CR and
// LF: a recovering load proves with it that an offset starts a record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/exceptions.h"

namespace cat {

class TRecordSpanReader {
public:
  TRecordSpanReader(const std::uint8_t* data, std::size_t size, std::size_t position, bool strict)
      : Data(data), Size(size), Next(position), Strict(strict) {}

  std::size_t Position() const { return Next; }
  std::size_t BytesLeft() const { return Size - Next; }
  // Where the last ReadBytes took its bytes from (a stored picture's).
  std::size_t BytesStart() const { return LastBytesStart; }
  std::size_t BytesEnd() const { return LastBytesEnd; }

  std::int32_t ReadInt32() {
    const std::int32_t value = PeekInt32();
    if (Strict && value < -1) throw rt::EReadError();
    Next += 4;
    return value;
  }
  std::uint8_t ReadByte() {
    if (Next == Size) throw rt::EReadError();
    return Data[Next++];
  }
  // Length N then N bytes; N <= 0 gives the empty string.
  std::string ReadString() {
    const std::int32_t length = PeekInt32();
    if (length <= 0) {
      if (length < 0) throw rt::EReadError();
      Next += 4;
      return {};
    }
    const auto count = static_cast<std::size_t>(length);
    if (BytesLeft() - 4 < count) throw rt::EReadError();
    const auto* text = reinterpret_cast<const char*>(Data + Next + 4);
    if (Strict && !PlausibleText(text, count)) throw rt::EReadError();
    Next += 4 + count;
    return {text, count};
  }
  std::vector<std::uint8_t> ReadBytes(std::int64_t count) {
    if (count < 0 || static_cast<std::uint64_t>(count) > BytesLeft()) throw rt::EReadError();
    LastBytesStart = Next;
    Next += static_cast<std::size_t>(count);
    LastBytesEnd = Next;
    return {Data + LastBytesStart, Data + Next};
  }

  static bool PlausibleText(const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
  }

private:
  std::int32_t PeekInt32() const {
    if (BytesLeft() < 4) throw rt::EReadError();
    const std::uint8_t* b = Data + Next;
    return static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                     std::uint32_t{b[3]} << 24);
  }

  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Next;
  bool Strict;
  std::size_t LastBytesStart = 0;
  std::size_t LastBytesEnd = 0;
};

}  // namespace cat
