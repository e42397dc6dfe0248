/*
 * Checks that a read split into slices on several threads gives the bytes and the count that one
 * read in order would give. A table of sizes drives three parameterized tests: the direct call,
 * the same read through a file stream, and the slice plan alone, which needs no file. The first
 * two write a computed pattern, shrink the file, read it and compare against the pattern computed
 * again. The last tests look at the reader threads: their number, their end, and how a failure
 * inside them reaches the caller.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/file_stream.h"
#include "runtime/owned_handle.h"
#include "runtime/page_buffer.h"
#include "runtime/sliced_read.h"
#include "support/named_threads.h"
#include "support/temp_folder.h"

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t Split = 2 * rt::MinSliceSize;  // the smallest read made in two slices
constexpr std::size_t Page = 4096;

// Byte i of a file: no period a misplaced slice could hide behind.
std::uint8_t PatternByte(std::size_t i) {
  // The top byte of a wrapping 64-bit product: i = 0 gives 0x00, 1 gives 0x9E, 2 gives 0x3C. It
  // depends on the index alone, so any part of a file can be checked without keeping a copy.
  return static_cast<std::uint8_t>((static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL) >> 56);
}

void WritePattern(const std::string& name, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(PatternByte(i));
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // caller resizes or opens it.
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

// The first byte of `read` that is not the file's byte at `offset` + its index.
std::size_t FirstWrongByte(const std::uint8_t* read, std::size_t count, std::size_t offset) {
  for (std::size_t i = 0; i < count; ++i) {
    if (read[i] != PatternByte(offset + i)) return i;
  }
  // With no mismatch the result is `count`, which is why the tests compare it with the number of
  // bytes read: a failure then shows the index of the first bad byte.
  return count;
}

struct TReadCase {
  const char* Name;
  std::size_t FileSize;
  std::size_t Offset;
  std::size_t Count;
  std::size_t ShrunkTo;  // the file's size by the time it is read
  // Follows from Count, not from what the file still holds: the row shrunk to nothing still plans
  // 8 slices.
  std::size_t Slices;    // into page-aligned memory
};

const TReadCase ReadCases[] = {
    {"empty", 0, 0, 0, 0, 0},
    {"one byte", 1, 0, 1, 1, 1},
    {"not a page multiple", Split / 2 + 123, 0, Split / 2 + 123, Split / 2 + 123, 1},
    {"just below the split", Split - 1, 0, Split - 1, Split - 1, 1},
    {"at the split", Split, 0, Split, Split, 2},
    {"just above the split, from an odd offset", Split + 4097 + 77, 77, Split + 4097, Split + 4097 + 77, 2},
    {"many slices, not a page multiple", 17 * MiB + 5, 0, 17 * MiB + 5, 17 * MiB + 5, 8},
    {"more than the most slices", 20 * MiB + 3, 3, 20 * MiB, 20 * MiB + 3, 8},
    {"shrunk into a middle slice", 16 * MiB, 0, 16 * MiB, 7 * MiB + 11, 8},
    {"shrunk into the first slice", 16 * MiB, 0, 16 * MiB, 5, 8},
    {"shrunk by its last byte", 16 * MiB, 0, 16 * MiB, 16 * MiB - 1, 8},
    {"shrunk to nothing", 16 * MiB, 0, 16 * MiB, 0, 8},
    {"asked past the end", 5 * MiB, 0, 16 * MiB, 5 * MiB, 8},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TReadCase. Without it, a failure would print the struct's raw bytes.
void PrintTo(const TReadCase& c, std::ostream* out) { *out << c.Name; }

class SlicedReadTest : public testing::TestWithParam<TReadCase> {};

// Offset 3 in a file of 20 MiB + 3 gives 20 MiB. The comparison keeps the unsigned subtraction
// from wrapping. There is no cap at Count, so a row's read must reach the end of the file or go
// past it, as those in the table do.
std::size_t Expected(const TReadCase& c) { return c.ShrunkTo > c.Offset ? c.ShrunkTo - c.Offset : 0; }

TEST_P(SlicedReadTest, ReadsWhatAReadInOrderReads) {
  const TReadCase& c = GetParam();
  support::TTempFolder scratch;
  const std::string name = scratch / "file";
  WritePattern(name, c.FileSize);
  std::filesystem::resize_file(name, c.ShrunkTo);
  const rt::TOwnedHandle handle(open(name.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(handle.Valid());
  // Into page-aligned memory, and one byte past it, where no slice but the
  // first starts on the memory's first page.
  for (const std::size_t misaligned : {0, 1}) {
    SCOPED_TRACE("misaligned by " + std::to_string(misaligned));
    // The extra byte leaves room for Count bytes after the shifted start.
    const rt::TPageBuffer memory(c.Count + misaligned);
    std::uint8_t* buffer = memory.Data() + misaligned;
    const std::size_t got = rt::ReadAtInSlices(handle.Get(), buffer, c.Count, static_cast<std::int64_t>(c.Offset));
    EXPECT_EQ(Expected(c), got);
    EXPECT_EQ(got, FirstWrongByte(buffer, got, c.Offset));
  }
}

TEST_P(SlicedReadTest, AFileStreamReadsTheRestAfterWhatItHolds) {
  const TReadCase& c = GetParam();
  support::TTempFolder scratch;
  const std::string name = scratch / "file";
  WritePattern(name, c.FileSize);
  rt::TFileStream stream(name, rt::TFileMode::OpenRead);
  // From an offset, a small read first fills the stream's buffer, which
  // the read then starts with.
  std::uint8_t head = 0;
  if (c.Offset > 0) {
    ASSERT_EQ(1U, stream.Read(&head, 1));
  }
  stream.SetPosition(static_cast<std::int64_t>(c.Offset));
  // Shrunk while the stream is open, so a size remembered from opening would be too large. The
  // small read above has to come first, while the file still has its full length.
  std::filesystem::resize_file(name, c.ShrunkTo);
  const rt::TPageBuffer memory(c.Count);
  const std::size_t got = stream.ReadUpTo(memory.Data(), c.Count);
  EXPECT_EQ(Expected(c), got);
  EXPECT_EQ(got, FirstWrongByte(memory.Data(), got, c.Offset));
  // The position moves by what was read, not by what was asked: 16 MiB asked of a 5 MiB file
  // leaves it at 5 MiB.
  EXPECT_EQ(static_cast<std::int64_t>(c.Offset + got), stream.Position());
}

TEST_P(SlicedReadTest, SlicesCoverTheReadOnPagesOfTheirOwn) {
  const TReadCase& c = GetParam();
  // These are plain numbers that nothing dereferences. 12345 lies 57 bytes into its page, so a
  // later slice can start only at 4039 plus a multiple of 4096.
  for (const std::uintptr_t address : {std::uintptr_t{1} << 30, (std::uintptr_t{1} << 30) + 1, std::uintptr_t{12345}}) {
    SCOPED_TRACE("at " + std::to_string(address));
    const std::vector<rt::TSlice> slices = rt::PlanSlices(address, c.Count, Page);
    if (address % Page == 0) {
      EXPECT_EQ(c.Slices, slices.size());
    }
    EXPECT_LE(slices.size(), static_cast<std::size_t>(rt::MaxSlices));
    std::size_t next = 0;
    for (const rt::TSlice& slice : slices) {
      // Starting where the previous slice ended, with no slice empty and the last end equal to
      // Count, means no gap and no overlap. A Count of 0 passes with an empty plan.
      EXPECT_EQ(next, slice.Start);
      EXPECT_GT(slice.Length, 0U);
      if (slice.Start > 0) {
        EXPECT_EQ(0U, (address + slice.Start) % Page) << "slice at " << slice.Start;
      }
      next = slice.Start + slice.Length;
    }
    EXPECT_EQ(c.Count, next);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SlicedReadTest, testing::ValuesIn(ReadCases), [](const auto& info) {
  std::string name = info.param.Name;
  // GoogleTest accepts only letters, digits and underscores here, and the names must stay distinct
  // after the change: "one byte" becomes "one_byte". The cast matters because isalnum is undefined
  // for negative values.
  for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

TEST(SlicedReadThreads, AreNamedAndEndWithTheRead) {
  support::TTempFolder scratch;
  const std::string name = scratch / "file";
  WritePattern(name, 32 * MiB);
  const rt::TOwnedHandle handle(open(name.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(handle.Valid());
  // Starting from none, whatever the watcher counts belongs to the reads below.
  ASSERT_EQ(0, support::ThreadsNamedOnceGone(rt::SliceReaderThreadName));

  // Watched from outside while reads go on, until the readers were seen.
  std::atomic<bool> reading{true};
  std::atomic<int> mostSeen{0};
  // Only this thread writes `mostSeen`, so loading it and then storing the maximum loses no
  // update.
  std::thread watcher([&] {
    while (reading) mostSeen = std::max(mostSeen.load(), support::ThreadsNamed(rt::SliceReaderThreadName));
  });
  // The readers may come and go between two looks of the watcher, so the read is repeated until
  // one was seen, at most 200 times.
  for (int attempt = 0; attempt < 200 && mostSeen == 0; ++attempt) {
    const rt::TPageBuffer memory(32 * MiB);
    ASSERT_EQ(32 * MiB, rt::ReadAtInSlices(handle.Get(), memory.Data(), 32 * MiB, 0));
  }
  // Must come before the join, which would otherwise wait forever on the watcher's loop.
  reading = false;
  watcher.join();
  EXPECT_GE(mostSeen, 1);
  // The calling thread reads a slice itself.
  EXPECT_LE(mostSeen, rt::MaxSlices - 1);
  EXPECT_EQ(0, support::ThreadsNamedOnceGone(rt::SliceReaderThreadName));
}

TEST(SlicedReadThreads, ARefusedReadFailsAsAReadInOrderFails) {
  support::TTempFolder scratch;
  // A folder's handle refuses every read, in every slice.
  const rt::TOwnedHandle handle(open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(handle.Valid());
  // Split bytes make two slices, so the failure also arises outside the calling thread and has to
  // be carried back to it to be caught here.
  const rt::TPageBuffer memory(Split);
  try {
    rt::ReadAtInSlices(handle.Get(), memory.Data(), Split, 0);
    ADD_FAILURE() << "read a folder";
  } catch (const rt::ESystemReadError& failure) {
    EXPECT_EQ("Is a directory", failure.Message);
  }
  EXPECT_EQ(0, support::ThreadsNamedOnceGone(rt::SliceReaderThreadName));
}

}  // namespace
