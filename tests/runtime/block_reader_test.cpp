#include "runtime/block_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "support/catalog_bytes.h"

namespace {

using testbytes::TBytes;

// Serves at most a few bytes per Read, as a pipe or a slow device may: a
// reader must ask again until it has what it needs.
class TTrickleStream : public rt::TMemoryStream {
public:
  using TMemoryStream::TMemoryStream;
  std::size_t Read(void* buffer, std::size_t count) override {
    return TMemoryStream::Read(buffer, std::min<std::size_t>(count, 7));
  }
};

// Where the negative length of Items() ends.
constexpr std::size_t NegativeLengthEnd = 4 + 1 + 9 + 104 + 4 + 4;

// The items of a record-like sequence: every kind of item, a string larger
// than the smaller blocks, an empty and a negative length.
TBytes Items() {
  TBytes b;
  b.Int32(-5).Byte(0xAB).Str("short");
  b.Str(std::string(100, 'L'));    // longer than a 16- or 40-byte block
  b.Int32(0).Int32(-1);            // empty strings: zero and negative length
  b.Int32(3).Raw("\x01\x02\x03");  // three bytes
  b.Str("tail");
  return b;
}

// How a transcript reads the strings of a block reader.
enum class TStrings { Copied, Viewed };

template <typename TSource>
std::string ReadText(TSource& source, TStrings strings) {
  if constexpr (std::is_same_v<TSource, rt::TBlockReader>) {
    std::string spare;
    if (strings == TStrings::Viewed) return std::string(source.ReadStringView(spare));
  }
  return source.ReadString();
}

// Reads the items of Items() from `source` and writes down each value and
// the position after it, or where it failed and with which message.
template <typename TSource>
std::vector<std::string> Transcript(TSource& source, TStrings strings = TStrings::Copied) {
  std::vector<std::string> lines;
  const auto after = [&](const std::string& value) {
    lines.push_back(value + " @" + std::to_string(source.Position()));
  };
  try {
    after(std::to_string(source.ReadInt32()));
    after(std::to_string(source.ReadByte()));
    after(ReadText(source, strings));
    after(ReadText(source, strings));
    after(ReadText(source, strings));
    after(ReadText(source, strings));
    const std::vector<std::uint8_t> bytes = source.ReadBytes(source.ReadInt32());
    after(std::string(bytes.begin(), bytes.end()));
    after(ReadText(source, strings));
  } catch (const rt::EReadError& failure) {
    lines.push_back("failed: " + failure.Message);
  }
  return lines;
}

// For every length the items can be cut at, and blocks smaller than an
// item, larger than all of them and in between, the block reader gives
// what the stream's own reads give: values, positions and failures.
TEST(BlockReader, ReadsAsTheStreamDoesAtEveryLengthAndBlockSize) {
  const TBytes items = Items();
  for (std::size_t length = 0; length <= items.Size(); ++length) {
    const std::vector<std::uint8_t> cut(items.Data.begin(), items.Data.begin() + static_cast<std::ptrdiff_t>(length));
    rt::TMemoryStream plain(cut);
    const std::vector<std::string> expected = Transcript(plain);
    for (const std::size_t blockSize :
         {std::size_t{16}, std::size_t{17}, std::size_t{40}, rt::TBlockReader::DefaultBlockSize}) {
      for (const TStrings strings : {TStrings::Copied, TStrings::Viewed}) {
        SCOPED_TRACE("cut at " + std::to_string(length) + ", block of " + std::to_string(blockSize) +
                     (strings == TStrings::Viewed ? ", strings viewed" : ""));
        TTrickleStream trickle(cut);
        rt::TBlockReader reader(trickle, blockSize);
        EXPECT_EQ(expected, Transcript(reader, strings));
        EXPECT_EQ(reader.NegativeLengthsRead(), length >= NegativeLengthEnd ? 1 : 0);
      }
    }
  }
}

// A run of fixed-size items, checked once, gives the stream's bytes
// wherever the blocks split it, and a stream that ends inside it fails the
// read as reading its items one by one would, consuming none of them.
TEST(BlockReader, ARunIsTheStreamsBytesWhereverTheBlocksSplitIt) {
  constexpr std::size_t RunSize = 9;
  std::vector<std::uint8_t> bytes(40);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  for (const std::size_t start : {std::size_t{0}, std::size_t{5}, std::size_t{13}}) {
    for (const std::size_t length : {start + RunSize - 1, start + RunSize, bytes.size()}) {
      const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
      for (const std::size_t blockSize : {std::size_t{16}, std::size_t{17}, std::size_t{40}, std::size_t{0}}) {
        SCOPED_TRACE("run at " + std::to_string(start) + ", cut at " + std::to_string(length) + ", block of " +
                     std::to_string(blockSize) + " (0: the bytes whole)");
        TTrickleStream trickle(cut);
        std::vector<std::uint8_t> whole(cut.size());
        rt::TBlockReader reader = blockSize == 0 ? rt::TBlockReader(trickle, whole.data(), whole.size())
                                                 : rt::TBlockReader(trickle, blockSize);
        for (std::size_t i = 0; i < start; ++i) reader.ReadByte();
        std::uint8_t spare[RunSize] = {};
        if (length < start + RunSize) {
          EXPECT_THROW(reader.ReadRun(RunSize, spare), rt::EReadError);
          EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(start));
          continue;
        }
        const std::uint8_t* run = reader.ReadRun(RunSize, spare);
        EXPECT_EQ(std::vector<std::uint8_t>(run, run + RunSize),
                  std::vector<std::uint8_t>(cut.begin() + static_cast<std::ptrdiff_t>(start),
                                            cut.begin() + static_cast<std::ptrdiff_t>(start + RunSize)));
        EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(start + RunSize));
        if (length > start + RunSize) {
          EXPECT_EQ(reader.ReadByte(), cut[start + RunSize]);
        }
      }
    }
  }
}

TEST(BlockReader, StartsAtTheStreamsPositionAndGivesItBack) {
  TBytes b;
  b.Str("header").Int32(42).Str("next");
  rt::TMemoryStream stream(b.Data);
  ASSERT_EQ("header", stream.ReadString());
  {
    rt::TBlockReader reader(stream, 16);
    EXPECT_EQ(42, reader.ReadInt32());
    EXPECT_EQ(14, reader.Position());
    EXPECT_EQ(static_cast<std::int64_t>(b.Size()), reader.Size());
    reader.SyncStream();
  }
  EXPECT_EQ("next", stream.ReadString());
}

// The size is the one the stream had when reading began (a file stream's
// is the one seen at opening): bytes that appear later are not read.
TEST(BlockReader, ReadsNoFurtherThanTheSizeAtTheStart) {
  TBytes b;
  b.Int32(7).Int32(6);
  rt::TMemoryStream stream(std::vector<std::uint8_t>(b.Data.begin(), b.Data.begin() + 6));
  rt::TBlockReader reader(stream, 64);
  stream.Bytes = b.Data;
  EXPECT_EQ(7, reader.ReadInt32());
  EXPECT_THROW(reader.ReadInt32(), rt::EReadError);
}

}  // namespace
