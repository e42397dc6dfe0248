#include "runtime/block_reader.h"

#include <algorithm>

namespace rt {

TBlockReader::TBlockReader(TStream& stream, std::size_t blockSize)
    : Stream(stream),
      StreamSize(stream.Size()),
      // A small stream gets a block of its own size.
      Capacity(static_cast<std::size_t>(std::clamp<std::int64_t>(
          stream.BytesLeft(), 16, static_cast<std::int64_t>(std::max<std::size_t>(blockSize, 16))))),
      OwnBlock(new std::uint8_t[Capacity]),
      Block(OwnBlock.get()),
      BlockStart(stream.Position()) {}

TBlockReader::TBlockReader(TStream& stream, std::uint8_t* buffer, std::size_t capacity)
    : Stream(stream),
      StreamSize(stream.Size()),
      Capacity(capacity),
      Block(buffer),
      BlockStart(stream.Position()),
      End(stream.ReadUpTo(buffer, capacity)) {}

void TBlockReader::Fill(std::size_t needed) {
  if (HoldsAll()) throw EReadError();
  // What is left of the block moves to its start; the rest is read after it.
  const std::size_t left = End - Next;
  if (left > 0 && Next > 0) std::memmove(Block, Block + Next, left);
  BlockStart += static_cast<std::int64_t>(Next);
  Next = 0;
  End = left;
  // Never past the size the stream had at the start, as TStream's reads
  // check against it.
  const std::int64_t unread = StreamSize - BlockStart - static_cast<std::int64_t>(End);
  const auto wanted =
      static_cast<std::size_t>(std::clamp<std::int64_t>(unread, 0, static_cast<std::int64_t>(Capacity - End)));
  End += Stream.ReadUpTo(Block + End, wanted);
  if (End < needed) throw EReadError();
}

void TBlockReader::ReadInto(void* target, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(target);
  const std::size_t fromBlock = std::min(count, End - Next);
  std::memcpy(out, Block + Next, fromBlock);
  Next += fromBlock;
  out += fromBlock;
  count -= fromBlock;
  if (count == 0) return;
  if (HoldsAll()) throw EReadError();
  if (count < Capacity) {
    Fill(count);
    std::memcpy(out, Block + Next, count);
    Next += count;
    return;
  }
  // Larger than a block: straight from the stream into its place.
  BlockStart += static_cast<std::int64_t>(End);
  Next = End = 0;
  const std::size_t got = Stream.ReadUpTo(out, count);
  BlockStart += static_cast<std::int64_t>(got);
  if (got < count) throw EReadError();
}

std::vector<std::uint8_t> TBlockReader::ReadBytes(std::int64_t count) {
  if (count < 0 || BytesLeft() < count) throw EReadError();
  if (HoldsAll() && static_cast<std::uint64_t>(count) > End - Next) throw EReadError();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  if (!bytes.empty()) ReadInto(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace rt
