#pragma once
// Reads a catalog's items from bytes already in memory, for the movie
// record parser, with the get functions and failures of rt::TBlockReader.
// A recovering load reads on past damage with checks beyond those: a
// negative string length, which this system's writer never writes, fails;
// strict, an integer below -1 and a text with a control byte other than
// tab, CR and LF fail too, so that the load can prove with it that an
// offset starts a record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "runtime/exceptions.h"

namespace cat {

// What a read refuses beyond bytes that run out.
enum class TSpanChecks {
  AsBlockReader,    // nothing: a negative length reads as the empty string
  NegativeLengths,  // a negative length
  Strict,           // that, an integer below -1 and a text with a control byte
};

class TRecordSpanReader {
public:
  TRecordSpanReader(const std::uint8_t* data, std::size_t size, std::size_t position, TSpanChecks checks)
      : Data(data), Size(size), Next(position), Checks(checks) {}

  std::size_t Position() const { return Next; }
  // Where the next item starts.
  const std::uint8_t* Here() const { return Data + Next; }
  std::size_t BytesLeft() const { return Size - Next; }
  // A read failed because the bytes ran out, not because of what they
  // hold: it needed those up to NeededEnd().
  bool RanOut() const { return NeededUpTo > 0; }
  std::size_t NeededEnd() const { return NeededUpTo; }
  // Where the last ReadBytesInPlace took its bytes from (a stored picture's).
  std::size_t BytesStart() const { return LastBytesStart; }
  std::size_t BytesEnd() const { return LastBytesEnd; }

  std::int32_t ReadInt32() {
    const std::int32_t value = PeekInt32();
    if (Checks == TSpanChecks::Strict && value < -1) throw rt::EReadError();
    Next += 4;
    return value;
  }
  std::uint8_t ReadByte() {
    if (Next == Size) Short(1);
    return Data[Next++];
  }
  // Length N then N bytes; N <= 0 gives the empty string.
  std::string ReadString() { return std::string(ReadStringView()); }
  // The same in place: valid as long as the bytes.
  std::string_view ReadStringView() {
    const std::int32_t length = PeekInt32();
    if (length <= 0) {
      if (length < 0 && Checks != TSpanChecks::AsBlockReader) throw rt::EReadError();
      Next += 4;
      return {};
    }
    const auto count = static_cast<std::size_t>(length);
    if (BytesLeft() - 4 < count) Short(4 + count);
    const auto* text = reinterpret_cast<const char*>(Data + Next + 4);
    if (Checks == TSpanChecks::Strict && !PlausibleText(text, count)) throw rt::EReadError();
    Next += 4 + count;
    return {text, count};
  }
  // `count` bytes where they lie: valid as long as the bytes.
  std::span<const std::uint8_t> ReadBytesInPlace(std::int64_t count) {
    if (count < 0) throw rt::EReadError();
    if (static_cast<std::uint64_t>(count) > BytesLeft()) Short(static_cast<std::size_t>(count));
    LastBytesStart = Next;
    Next += static_cast<std::size_t>(count);
    LastBytesEnd = Next;
    return {Data + LastBytesStart, Data + Next};
  }

  static bool PlausibleText(const char* text, std::size_t size) {
    std::size_t i = 0;
    // Eight bytes at a time: a word none of whose bytes is below 0x20 needs
    // no closer look (the bit trick flags exactly the words that hold one).
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + i, 8);
      constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
      if (((word - 0x20 * Ones) & ~word & Highs) != 0 && !PlausibleBytes(text + i, 8)) return false;
    }
    return PlausibleBytes(text + i, size - i);
  }

private:
  static bool PlausibleBytes(const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
  }

  [[noreturn]] void Short(std::size_t needed) {
    NeededUpTo = Next + needed;
    throw rt::EReadError();
  }
  std::int32_t PeekInt32() {
    if (BytesLeft() < 4) Short(4);
    const std::uint8_t* b = Data + Next;
    return static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                     std::uint32_t{b[3]} << 24);
  }

  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Next;
  TSpanChecks Checks;
  std::size_t LastBytesStart = 0;
  std::size_t LastBytesEnd = 0;
  std::size_t NeededUpTo = 0;
};

}  // namespace cat
