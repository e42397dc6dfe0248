/*
 * Checks the byte layout streams write, how they read it back, and how they behave when data is
 * short, lengths are false or positions lie outside the data. It also defines the allocation
 * function of the test program, which records the largest request in LargestRequest. A test resets
 * that number just before a read and looks at it afterwards, to show that a false length was
 * refused before memory was asked for.
 */
#include "runtime/streams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "refused_allocations.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "support/allocation_hook.h"
#include "support/catalog_bytes.h"

namespace {
std::atomic<std::size_t> LargestRequest{0};
}  // namespace

// Negative means no limit. At 2, two more requests of this thread succeed and the third is
// refused, as are those after it, because the count stays at 0 until it is set again.
thread_local long support::AllocationsLeft = -1;

// Every allocation of this test program goes through here, so that a test
// can tell how large the largest request was: lengths read from a stream
// must be checked before anything is allocated for them. A test may also
// have this thread's requests refused once a number of them succeeded.
void* HookedAllocate(std::size_t size) {
  // A refused request returns before the recording below, so it does not count towards
  // LargestRequest.
  if (support::AllocationsLeft == 0) return nullptr;
  if (support::AllocationsLeft > 0) --support::AllocationsLeft;
  std::size_t seen = LargestRequest.load(std::memory_order_relaxed);
  // Keeps a maximum without a lock. A failed exchange reloads `seen`, so the loop ends once this
  // size is stored or another thread has stored one at least as large. Relaxed order is enough
  // because no other data depends on the number.
  while (size > seen && !LargestRequest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
  // malloc(0) may return null, which would look like a refused request, so an empty one asks for a
  // byte.
  return std::malloc(size == 0 ? 1 : size);
}

namespace {

using testbytes::TBytes;

rt::TMemoryStream StreamOf(const TBytes& bytes) { return rt::TMemoryStream(bytes.Data); }

TEST(StreamsTest, WritesTheFileLayout) {
  rt::TMemoryStream stream;
  stream.WriteInt32(0x12345678);
  stream.WriteInt32(-2);
  stream.WriteByte(0xAB);
  stream.WriteString("abc");
  stream.WriteString("");
  // The explicit length keeps the zero byte, which would otherwise end the literal after "a".
  stream.WriteString(std::string("a\0b", 3));

  TBytes expected;
  expected
      .Raw(std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12})  // little-endian
      .Raw(std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF})  // two's complement
      .Byte(0xAB)
      .Raw(std::vector<std::uint8_t>{3, 0, 0, 0})
      .Raw("abc")                                  // length, then the text
      .Raw(std::vector<std::uint8_t>{0, 0, 0, 0})  // empty: length only
      .Raw(std::vector<std::uint8_t>{3, 0, 0, 0})
      .Raw(std::string_view("a\0b", 3));
  EXPECT_EQ(stream.Bytes, expected.Data);
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(StreamsTest, ReadsBackWhatWasWritten) {
  const std::int32_t numbers[] = {
      0, 1, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0x01020304};
  // 300 characters need a second length byte (0x012C), and the last text shows that zero bytes and
  // bytes above 0x7F pass through unchanged.
  const std::string texts[] = {"", "x", std::string(300, 'q'), std::string("\0\xff\x80", 3)};

  rt::TMemoryStream stream;
  for (std::int32_t number : numbers) stream.WriteInt32(number);
  // Steps of 51 run from 0 to exactly 255, so both ends of the range are covered.
  for (int byte = 0; byte < 256; byte += 51) stream.WriteByte(static_cast<std::uint8_t>(byte));
  for (const std::string& text : texts) stream.WriteString(text);

  stream.SetPosition(0);
  for (std::int32_t number : numbers) EXPECT_EQ(stream.ReadInt32(), number);
  for (int byte = 0; byte < 256; byte += 51) EXPECT_EQ(stream.ReadByte(), byte);
  for (const std::string& text : texts) EXPECT_EQ(stream.ReadString(), text);
  EXPECT_EQ(stream.BytesLeft(), 0);
}

TEST(StreamsTest, NonPositiveStringLengthConsumesOnlyTheLength) {
  const std::int32_t lengths[] = {0, -1, -5, std::numeric_limits<std::int32_t>::min()};
  for (std::int32_t length : lengths) {
    SCOPED_TRACE(length);
    // The 77 is a marker: it reads back correctly only if the string took its four length bytes
    // and nothing more.
    auto stream = StreamOf(TBytes().Int32(length).Int32(77));
    EXPECT_EQ(stream.ReadString(), "");
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_EQ(stream.ReadInt32(), 77);
  }
}

// One item of an encoded sequence: how many bytes it takes and how to read
// and check it.
struct TItem {
  const char* Name;
  std::size_t Size;
  std::function<void(rt::TStream&)> ReadAndCheck;
};

TEST(StreamsTest, EveryTruncationFailsAtTheCutItem) {
  TBytes bytes;
  // The items below must describe these bytes in the same order, and their sizes must add up to
  // the 29 bytes written. Int32(-5) is read as a string of negative length.
  bytes.Int32(-2).Byte(0xAB).Str("hello").Str("").Int32(-5).Raw("xyz").Int32(0x7FFFFFFF);
  const std::vector<TItem> items = {
      {"int32", 4, [](rt::TStream& s) { EXPECT_EQ(s.ReadInt32(), -2); }},
      {"byte", 1, [](rt::TStream& s) { EXPECT_EQ(s.ReadByte(), 0xAB); }},
      {"string", 9, [](rt::TStream& s) { EXPECT_EQ(s.ReadString(), "hello"); }},
      {"empty string", 4, [](rt::TStream& s) { EXPECT_EQ(s.ReadString(), ""); }},
      {"negative length", 4, [](rt::TStream& s) { EXPECT_EQ(s.ReadString(), ""); }},
      {"byte block", 3, [](rt::TStream& s) { EXPECT_EQ(s.ReadBytes(3), testbytes::Bytes("xyz")); }},
      {"last int32", 4, [](rt::TStream& s) { EXPECT_EQ(s.ReadInt32(), 0x7FFFFFFF); }},
  };

  // Tries the cuts from 0 to 29. At 10, the number and the byte are whole, but "hello" would end
  // at 14: its length can be read and just one letter follows, so that item must throw.
  for (std::size_t cut = 0; cut <= bytes.Size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    rt::TMemoryStream stream(bytes.Data.data(), cut);
    std::size_t end = 0;
    for (const TItem& item : items) {
      end += item.Size;
      if (end <= cut) {
        item.ReadAndCheck(stream);
        continue;
      }
      SCOPED_TRACE(item.Name);
      try {
        item.ReadAndCheck(stream);
        ADD_FAILURE() << "read past the end";
      } catch (const rt::EReadError& failure) {
        EXPECT_EQ(failure.Message, "Stream read error");
      }
      // Later items are not tried, because a failed string may already have consumed its length,
      // and the next read would not start at an item.
      break;
    }
    if (cut == bytes.Size()) {
      EXPECT_EQ(stream.BytesLeft(), 0);
    }
  }
}

TEST(StreamsTest, ShortFixedItemsConsumeNothing) {
  auto stream = StreamOf(TBytes().Raw("abc"));
  // Three bytes are one too few, and the position must stay at 0 rather than move past what was
  // there. The ReadBytes(3) below then still gets the whole text.
  EXPECT_THROW(stream.ReadInt32(), rt::EReadError);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_THROW(stream.ReadBytes(4), rt::EReadError);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.ReadBytes(3), testbytes::Bytes("abc"));
  EXPECT_THROW(stream.ReadByte(), rt::EReadError);
}

TEST(StreamsTest, DeclaredLengthsAreCheckedBeforeAllocating) {
  auto stream = StreamOf(TBytes().Int32(std::numeric_limits<std::int32_t>::max()).Raw("abcdef"));
  // Reset after the stream is built, so that its own storage does not count. The limit of 1 MiB
  // leaves room for small requests, such as those for an exception, and is far below the declared
  // length.
  LargestRequest = 0;
  EXPECT_THROW(stream.ReadString(), rt::EReadError);
  EXPECT_LT(LargestRequest.load(), 1024u * 1024u);

  // Counts no allocator could meet: an allocation first would throw
  // std::bad_alloc or std::length_error instead.
  const std::int64_t counts[] = {11, std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::max(), -1};
  for (std::int64_t count : counts) {
    SCOPED_TRACE(count);
    rt::TMemoryStream block(std::vector<std::uint8_t>(10, 0));
    LargestRequest = 0;
    EXPECT_THROW(block.ReadBytes(count), rt::EReadError);
    EXPECT_LT(LargestRequest.load(), 1024u * 1024u);
    EXPECT_EQ(block.Position(), 0);
  }
}

// Accepts writes and only counts them.
class TCountingStream : public rt::TStream {
public:
  std::size_t Read(void*, std::size_t) override { return 0; }
  // Nothing is stored, so a string of 2 GiB can be written without memory for a second copy.
  void Write(const void*, std::size_t count) override { Written += static_cast<std::int64_t>(count); }
  std::int64_t Position() const override { return Written; }
  void SetPosition(std::int64_t) override {}
  std::int64_t Size() const override { return Written; }
  std::int64_t Written = 0;
};

TEST(StreamsTest, StringsOfTwoGibibytesAreRefused) {
  constexpr std::size_t Largest = std::numeric_limits<std::int32_t>::max();
  std::string text;
  text.reserve(Largest + 1);  // one allocation for both lengths
  text.assign(Largest, 'x');
  TCountingStream stream;
  stream.WriteString(text);
  // 4 + 2147483647 is more than an int32 can hold, so the sum is made in 64 bits.
  EXPECT_EQ(stream.Written, 4 + std::int64_t{std::numeric_limits<std::int32_t>::max()});

  text.push_back('x');
  TCountingStream refused;
  EXPECT_THROW(refused.WriteString(text), rt::EWriteError);
  // One character more no longer fits the signed 32-bit length, and the refusal must come before
  // the length is written, or half an item would be left in the stream.
  EXPECT_EQ(refused.Written, 0);
}

TEST(StreamsTest, MemoryStreamPositions) {
  rt::TMemoryStream stream;
  stream.WriteString("abcdef");
  // Bytes 0 to 3 are the length and the text starts at 4, so 6 is the "c". Writing there replaces
  // "cd" and leaves the length as it was.
  stream.SetPosition(6);
  stream.Write("XY", 2);
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadString(), "abXYef");

  // The stream holds 10 bytes, so the write at 14 makes bytes 10 to 13 the gap and the size 15.
  stream.SetPosition(14);  // past the end: the gap is filled with zeros
  stream.WriteByte(9);
  EXPECT_EQ(stream.Size(), 15);
  EXPECT_EQ(stream.Bytes[10], 0);
  EXPECT_EQ(stream.BytesLeft(), 0);

  stream.SetPosition(100);
  char byte = 0;
  EXPECT_EQ(stream.Read(&byte, 1), 0u);
  // Past the end the rest counts as 0, not as 15 - 100. Read reports the shortage by its count,
  // while ReadByte throws.
  EXPECT_EQ(stream.BytesLeft(), 0);
  EXPECT_THROW(stream.ReadByte(), rt::EReadError);

  // A negative position becomes 0 instead of raising an error.
  stream.SetPosition(-3);
  EXPECT_EQ(stream.Position(), 0);
}

}  // namespace
