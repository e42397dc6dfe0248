#pragma once
// Reads a stream's items from large blocks in memory: small non-virtual get
// functions that check the bytes left and advance, and the stream asked for
// more only when a block is used up. The items, their checks and their
// failures are those of TStream's reads: a length larger than the bytes
// left fails with EReadError before anything is allocated for it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/little_endian.h"
#include "runtime/prefetch_cursor.h"
#include "runtime/streams.h"

namespace rt {

class TBlockReader {
public:
  static constexpr std::size_t DefaultBlockSize = std::size_t{1024} * 1024;

  // Reads `stream` from its current position. The stream's own position
  // runs ahead by what the block holds: SyncStream() sets it back.
  explicit TBlockReader(TStream& stream, std::size_t blockSize = DefaultBlockSize);
  // Reads `stream` from its current position into the caller's `buffer`,
  // up to `capacity` bytes at once, and asks for nothing more: what they
  // lack ends the stream. The buffer must outlive what the reader serves
  // (HoldsAll).
  TBlockReader(TStream& stream, std::uint8_t* buffer, std::size_t capacity);
  TBlockReader(const TBlockReader&) = delete;
  TBlockReader& operator=(const TBlockReader&) = delete;

  std::int64_t Position() const { return BlockStart + static_cast<std::int64_t>(Next); }
  std::int64_t Size() const { return StreamSize; }
  std::int64_t BytesLeft() const { return StreamSize > Position() ? StreamSize - Position() : 0; }
  // Sets the stream's position to this reader's.
  void SyncStream() { Stream.SetPosition(Position()); }

  std::int32_t ReadInt32() {
    if (End - Next < 4) Fill(4);
    const std::int32_t value = DecodeInt32(Block + Next);
    Next += 4;
    return value;
  }
  std::uint8_t ReadByte() {
    if (End == Next) Fill(1);
    return Block[Next++];
  }
  // The next `count` bytes, checked once for a run of fixed-size items: in
  // place where the block holds them, else copied into `spare` (`count`
  // bytes). Valid until the next read. Fails as reading them one by one
  // would, though without consuming any of them.
  const std::uint8_t* ReadRun(std::size_t count, std::uint8_t* spare) {
    if (End - Next >= count) {
      const std::uint8_t* run = Block + Next;
      Next += count;
      return run;
    }
    if (BytesLeft() < static_cast<std::int64_t>(count)) throw EReadError();
    ReadInto(spare, count);
    return spare;
  }
  // Length N then N bytes; N <= 0 gives the empty string.
  std::string ReadString() {
    const std::int32_t length = ReadInt32();
    if (length <= 0) {
      if (length < 0) ++NegativeLengths;
      return {};
    }
    const auto count = static_cast<std::size_t>(length);
    if (End - Next >= count) {
      std::string value(reinterpret_cast<const char*>(Block + Next), count);
      Next += count;
      return value;
    }
    if (BytesLeft() < length) throw EReadError();
    std::string value(count, '\0');
    ReadInto(value.data(), count);
    return value;
  }
  // The same text in place where the block holds it, valid until the next
  // read; one that spans blocks is read into `spare` and viewed there.
  std::string_view ReadStringView(std::string& spare) {
    if (End - Next >= 4) {
      const std::int32_t length = DecodeInt32(Block + Next);
      if (length > 0 && End - Next - 4 >= static_cast<std::size_t>(length)) {
        const auto* text = reinterpret_cast<const char*>(Block + Next + 4);
        Next += 4 + static_cast<std::size_t>(length);
        return {text, static_cast<std::size_t>(length)};
      }
    }
    spare = ReadString();
    return spare;
  }
  // Whether the reader was given its bytes whole: what it serves stays where it is.
  bool HoldsAll() const { return OwnBlock == nullptr; }
  // With HoldsAll, where the next item starts.
  const std::uint8_t* Here() const { return Block + Next; }
  // With HoldsAll, the stream offset where the bytes given whole end: the
  // stream's size, unless it ended sooner.
  std::int64_t HeldEnd() const { return BlockStart + static_cast<std::int64_t>(End); }
  // With HoldsAll, reads on from `position`, which lies in the bytes given.
  void SetPosition(std::int64_t position) { Next = static_cast<std::size_t>(position - BlockStart); }
  // With HoldsAll, asks memory for the bytes the next few kilobytes of
  // items will be read from (TPrefetchCursor); once per record is enough.
  void PrefetchAhead() { Prefetch.Ahead(Block + Next, Block + End); }
  // With HoldsAll, the same item as ReadString in place: the address of its
  // length, or null for the empty string.
  const std::uint8_t* ReadStringItem() {
    const std::size_t start = Next;
    const std::int32_t length = ReadInt32();
    if (length <= 0) {
      if (length < 0) ++NegativeLengths;
      return nullptr;
    }
    if (End - Next < static_cast<std::size_t>(length)) throw EReadError();
    Next += static_cast<std::size_t>(length);
    return Block + start;
  }
  // With HoldsAll, a 32-bit size then as many bytes in place: the address
  // of the size, or null for a size of zero or below, which carries none.
  const std::uint8_t* ReadBytesItem() {
    const std::size_t start = Next;
    const std::int32_t size = ReadInt32();
    if (size <= 0) return nullptr;
    if (End - Next < static_cast<std::size_t>(size)) throw EReadError();
    Next += static_cast<std::size_t>(size);
    return Block + start;
  }
  // `count` bytes into a new buffer; a negative count is a read error too.
  std::vector<std::uint8_t> ReadBytes(std::int64_t count);

  // Strings read so far whose length was negative, which no writer of the
  // format writes: a reader that must tell damage counts them.
  std::int64_t NegativeLengthsRead() const { return NegativeLengths; }

private:
  // Makes at least `needed` (at most the block size) bytes available, or
  // EReadError when the stream ends first.
  void Fill(std::size_t needed);
  void ReadInto(void* target, std::size_t count);

  TStream& Stream;
  const std::int64_t StreamSize;
  const std::size_t Capacity;
  std::unique_ptr<std::uint8_t[]> OwnBlock;  // not zeroed: only bytes read are looked at
  std::uint8_t* Block;                       // OwnBlock, or the bytes given whole
  std::int64_t BlockStart;                   // stream offset of Block[0]
  std::size_t Next = 0;                      // next byte to serve
  std::size_t End = 0;                       // bytes of the block that hold data
  std::int64_t NegativeLengths = 0;
  TPrefetchCursor Prefetch;  // of the bytes given whole
};

}  // namespace rt
