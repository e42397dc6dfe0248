#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/file_stream.h"
#include "runtime/memory_stream.h"
#include "runtime/streams.h"
#include "support/current_folder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

constexpr std::size_t BufferSize = rt::TFileStream::BufferSize;

std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed) >> 3);
  return bytes;
}

// Item i of a long run of small items of varied sizes, so that items fall
// across every buffer boundary.
std::string ItemText(int i) { return Pattern(static_cast<std::size_t>(i % 53), static_cast<unsigned>(i)); }

TEST(FileStreamTest, SmallItemsRoundTripAcrossBufferBoundaries) {
  support::TTempFolder scratch;
  const std::string name = scratch / "items";
  int count = 0;
  std::int64_t written = 0;
  {
    rt::TFileStream out(name, rt::TFileMode::Create);
    while (written < static_cast<std::int64_t>(3 * BufferSize)) {
      out.WriteInt32(count);
      out.WriteByte(static_cast<std::uint8_t>(count));
      out.WriteString(ItemText(count));
      ++count;
      written = out.Position();
    }
    EXPECT_EQ(out.Size(), written);
    out.Flush();
  }
  EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(name)), written);

  rt::TFileStream in(name, rt::TFileMode::OpenRead);
  EXPECT_EQ(in.Size(), written);
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(in.ReadInt32(), i);
    ASSERT_EQ(in.ReadByte(), static_cast<std::uint8_t>(i));
    ASSERT_EQ(in.ReadString(), ItemText(i)) << "item " << i;
  }
  EXPECT_EQ(in.BytesLeft(), 0);
  EXPECT_THROW(in.ReadByte(), rt::EReadError);
}

TEST(FileStreamTest, LargeBlocksGoAroundTheBuffer) {
  support::TTempFolder scratch;
  const std::string name = scratch / "blocks";
  const std::string head = "abc";
  const std::string big = Pattern(3 * BufferSize + 5, 7);
  const std::string tail = Pattern(BufferSize - 1, 9);
  {
    rt::TFileStream out(name, rt::TFileMode::Create);
    out.Write(head.data(), head.size());  // pending in the buffer when the big block comes
    out.Write(big.data(), big.size());
    out.Write(tail.data(), tail.size());
    out.Flush();
  }
  EXPECT_EQ(support::ReadText(name), head + big + tail);

  rt::TFileStream in(name, rt::TFileMode::OpenRead);
  std::string readHead(head.size(), '\0');
  in.ReadBuffer(readHead.data(), readHead.size());  // fills the buffer
  std::string readBig(big.size(), '\0');
  in.ReadBuffer(readBig.data(), readBig.size());  // partly from the buffer, the rest directly
  std::string readTail(tail.size(), '\0');
  in.ReadBuffer(readTail.data(), readTail.size());
  EXPECT_EQ(readHead, head);
  EXPECT_TRUE(readBig == big);
  EXPECT_TRUE(readTail == tail);
  EXPECT_EQ(in.BytesLeft(), 0);
}

TEST(FileStreamTest, PositionsHoldAcrossReadingAndWriting) {
  support::TTempFolder scratch;
  rt::TFileStream stream(scratch / "mixed", rt::TFileMode::Create);
  stream.Write("abcdef", 6);
  stream.SetPosition(2);
  stream.Write("XY", 2);
  EXPECT_EQ(stream.Position(), 4);
  EXPECT_EQ(stream.Size(), 6);

  char read[6] = {};
  stream.SetPosition(0);
  stream.ReadBuffer(read, 6);
  EXPECT_EQ(std::string(read, 6), "abXYef");

  stream.SetPosition(1);  // back inside what was read
  stream.ReadBuffer(read, 2);
  EXPECT_EQ(std::string(read, 2), "bX");
  stream.Write("Z", 1);  // right after the last byte read
  EXPECT_EQ(stream.Position(), 4);

  stream.SetPosition(9);
  stream.WriteByte('!');
  EXPECT_EQ(stream.Size(), 10);
  stream.SetPosition(0);
  char all[10] = {};
  stream.ReadBuffer(all, 10);
  EXPECT_EQ(std::string(all, 10), std::string("abXZef\0\0\0!", 10));
}

// A copy goes through the write buffer in pieces, and a cut drops what lies
// past it whether it is still buffered or on disk already; the file holds
// what was written before and after, as if nothing else had been.
TEST(FileStreamTest, CopiesAndCutsAcrossBufferBoundaries) {
  struct TCase {
    const char* Name;
    std::size_t Copied;
    std::size_t CutAt;  // counted from the start of the file
  };
  const TCase cases[] = {
      {"CutInsideTheBuffer", 1000, 700},
      {"CutAtTheCopysStart", 1000, 4},
      {"CutAfterTheCopy", 1000, 1004},
      {"CutOnDiskBehindTheBuffer", 2 * BufferSize + 500, BufferSize / 2},
      {"CutAtABufferEdge", 3 * BufferSize, 2 * BufferSize},
      {"CutToNothing", 2 * BufferSize, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    support::TTempFolder scratch;
    const std::string copied = Pattern(c.Copied, 5);
    {
      rt::TFileStream stream(scratch / "file", rt::TFileMode::Create);
      stream.Write("head", 4);
      rt::TMemoryStream source(copied.data(), copied.size());
      stream.CopyFrom(source, static_cast<std::int64_t>(copied.size()));
      stream.SetSize(static_cast<std::int64_t>(c.CutAt));
      EXPECT_EQ(static_cast<std::int64_t>(c.CutAt), stream.Position());
      stream.Write("tail", 4);
      stream.Close();
    }
    EXPECT_TRUE(("head" + copied).substr(0, c.CutAt) + "tail" == support::ReadText(scratch / "file"));
  }
}

// A source that ends early fails the copy with a read error; what came
// before the end stays written, whichever stream copies.
TEST(FileStreamTest, ACopyFromASourceThatEndsEarlyIsAReadError) {
  const std::string available = Pattern(rt::TStream::CopyChunkSize + BufferSize + 3, 8);
  support::TTempFolder scratch;
  rt::TFileStream file(scratch / "file", rt::TFileMode::Create);
  rt::TMemoryStream memory;
  for (rt::TStream* target : {static_cast<rt::TStream*>(&file), static_cast<rt::TStream*>(&memory)}) {
    rt::TMemoryStream source(available.data(), available.size());
    EXPECT_THROW(target->CopyFrom(source, static_cast<std::int64_t>(available.size()) + 1), rt::EReadError);
    EXPECT_EQ(static_cast<std::int64_t>(available.size()), target->Size());
  }
  file.Close();
  EXPECT_TRUE(available == support::ReadText(scratch / "file"));
  EXPECT_TRUE(available == std::string(memory.Bytes.begin(), memory.Bytes.end()));
}

struct TOpenFailureCase {
  const char* Name;
  std::string FileName;  // relative to the scratch folder, which is current
  rt::TFileMode Mode;
  std::string Expected;  // with %s for the scratch folder's real path
};

TEST(FileStreamTest, OpenFailuresNameTheAbsolutePath) {
  support::TTempFolder scratch;
  std::filesystem::create_directory(scratch / "folder");
  const std::string real = std::filesystem::canonical(scratch.Path());
  support::TCurrentFolder current(scratch.Path());

  const TOpenFailureCase cases[] = {
      {"missing", "missing.vrb", rt::TFileMode::OpenRead,
       "Cannot open file \"%s/missing.vrb\". No such file or directory"},
      {"missing through dots", "./x/../missing.vrb", rt::TFileMode::OpenRead,
       "Cannot open file \"%s/missing.vrb\". No such file or directory"},
      {"directory", "folder", rt::TFileMode::OpenRead, "Cannot open file \"%s/folder\". Is a directory"},
      {"create in missing folder", "none/out.vrb", rt::TFileMode::Create,
       "Cannot create file \"%s/none/out.vrb\". No such file or directory"},
      {"create over a folder", "folder", rt::TFileMode::Create, "Cannot create file \"%s/folder\". Is a directory"},
  };
  for (const TOpenFailureCase& row : cases) {
    SCOPED_TRACE(row.Name);
    std::string expected = row.Expected;
    expected.replace(expected.find("%s"), 2, real);
    try {
      rt::TFileStream stream(row.FileName, row.Mode);
      ADD_FAILURE() << "opened";
    } catch (const rt::EStreamError& failure) {
      EXPECT_EQ(failure.Message, expected);
    }
  }
}

TEST(FileStreamTest, OpenReadOfAFifoDoesNotWaitForAWriter) {
  support::TTempFolder scratch;
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
  rt::TFileStream stream(scratch / "fifo", rt::TFileMode::OpenRead);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_THROW(stream.ReadInt32(), rt::EReadError);
}

// What the system refuses is told apart from a short file, in its own words,
// and the stream says whether the file is one where that is in its nature.
TEST(FileStreamTest, AReadTheSystemRefusesCarriesItsText) {
  support::TTempFolder scratch;
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
  support::WriteFile(scratch / "plain", "data");
  rt::TFileStream fifo(scratch / "fifo", rt::TFileMode::OpenRead);
  EXPECT_TRUE(fifo.IsSpecialFile());
  char buffer[4];
  try {
    fifo.Read(buffer, sizeof buffer);
    ADD_FAILURE() << "a positioned read of a FIFO succeeded";
  } catch (const rt::ESystemReadError& failure) {
    EXPECT_EQ(failure.Message, "Illegal seek");
  }
  EXPECT_FALSE(rt::TFileStream(scratch / "plain", rt::TFileMode::OpenRead).IsSpecialFile());
  EXPECT_TRUE(rt::TFileStream("/dev/null", rt::TFileMode::OpenRead).IsSpecialFile());
}

TEST(FileStreamTest, UnreadableFileIsPermissionDenied) {
  support::TTempFolder scratch;
  ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
  const std::string name = scratch / "secret.vrb";
  support::WriteFile(name, "data");
  // No reading for the owner either, who runs the test when it is not root.
  ASSERT_EQ(chmod(name.c_str(), 0200), 0);

  const auto message = support::FailureAsUnprivileged([&] { rt::TFileStream stream(name, rt::TFileMode::OpenRead); });
  if (!message) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(*message, "Cannot open file \"" + name + "\". Permission denied");
}

TEST(FileStreamTest, FailedWritesRaiseWriteErrors) {
  {
    rt::TFileStream full("/dev/full", rt::TFileMode::Create);
    full.WriteInt32(1);  // buffered: the device is not asked yet
    EXPECT_THROW(full.Flush(), rt::EWriteError);
  }
  {
    rt::TFileStream full("/dev/full", rt::TFileMode::Create);
    const std::string big(BufferSize, 'x');
    EXPECT_THROW(full.Write(big.data(), big.size()), rt::EWriteError);
  }
  {
    rt::TFileStream full("/dev/full", rt::TFileMode::Create);
    full.WriteByte(1);
    EXPECT_THROW(full.Close(), rt::EWriteError);
  }
}

TEST(FileStreamTest, ClosedStreamRefusesReadsAndWrites) {
  support::TTempFolder scratch;
  rt::TFileStream stream(scratch / "closed", rt::TFileMode::Create);
  stream.WriteInt32(5);
  stream.Close();
  EXPECT_EQ(support::ReadText(scratch / "closed"), std::string("\x05\0\0\0", 4));
  EXPECT_THROW(stream.WriteByte(1), rt::EWriteError);
  stream.SetPosition(0);
  char byte = 0;
  EXPECT_THROW(stream.Read(&byte, 1), rt::EReadError);
}

}  // namespace
