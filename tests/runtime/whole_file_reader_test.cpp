#include <linux/magic.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/whole_file_reader.h"
#include "support/current_folder.h"
#include "support/page_cache.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

std::string ReadWhole(const std::string& name) {
  rt::TWholeFileReader reader(name);
  std::string bytes(static_cast<std::size_t>(reader.Size()), '\0');
  reader.ReadAll(bytes.data(), bytes.size());
  return bytes;
}

TEST(WholeFileReaderTest, ReadsEveryByte) {
  support::TTempFolder scratch;
  const std::string contents[] = {"", std::string("\0\xff\r\n\x1a", 5), std::string(1 << 20, 'p') + "end"};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.size());
    support::WriteFile(scratch / "picture.jpg", content);
    EXPECT_TRUE(ReadWhole(scratch / "picture.jpg") == content);
  }
}

TEST(WholeFileReaderTest, AFileThatShrankIsAReadError) {
  support::TTempFolder scratch;
  const std::string name = scratch / "picture.jpg";
  support::WriteFile(name, std::string(1000, 'x'));
  rt::TWholeFileReader reader(name);
  ASSERT_EQ(reader.Size(), 1000);
  std::filesystem::resize_file(name, 600);
  std::vector<char> bytes(1000);
  try {
    reader.ReadAll(bytes.data(), bytes.size());
    ADD_FAILURE() << "read a shrunk file whole";
  } catch (const rt::EReadError& failure) {
    EXPECT_EQ(failure.Message, "Stream read error");
  }
}

// Reading a picture tells whether it came from memory; a conversion reads
// ahead once one did not.
TEST(WholeFileReaderTest, TellsWhetherAReadWaitedForTheDisk) {
  support::TTempFolder scratch;
  const std::string name = scratch / "picture.jpg";
  const std::string content(300 * 1024, 'c');
  support::WriteFile(name, content);
  std::string bytes(content.size(), '\0');
  {
    rt::TWholeFileReader reader(name);
    reader.ReadBuffer(bytes.data(), bytes.size());
    EXPECT_FALSE(reader.WaitedForDisk());
  }
  if (!support::EvictFromPageCache(name)) GTEST_SKIP() << "this file system keeps the file in memory";
  rt::TWholeFileReader reader(name);
  reader.ReadBuffer(bytes.data(), bytes.size());
  EXPECT_TRUE(reader.WaitedForDisk());
  EXPECT_TRUE(bytes == content);
}

// A file system that cannot tell what is in memory (tmpfs, where all of it
// is) must not make every picture look as if it waited: the run would then
// read ahead, at a few calls more per picture, for files already there. Nor
// may it hide the waits of a disk read later by the same process, as the
// window's next run.
TEST(WholeFileReaderTest, AFileSystemThatCannotTellShowsNoWait) {
  struct statfs shm {};
  if (statfs("/dev/shm", &shm) != 0 || shm.f_type != TMPFS_MAGIC || access("/dev/shm", W_OK | X_OK) != 0) {
    GTEST_SKIP() << "no tmpfs at /dev/shm";
  }
  support::TTempFolder scratch("/dev/shm");
  const std::string content(300 * 1024, 'c');
  for (const char* picture : {"first.jpg", "second.jpg"}) {
    SCOPED_TRACE(picture);
    support::WriteFile(scratch / picture, content);
    rt::TWholeFileReader reader(scratch / picture);
    std::string bytes(content.size(), '\0');
    reader.ReadBuffer(bytes.data(), bytes.size());
    EXPECT_FALSE(reader.WaitedForDisk());
    EXPECT_TRUE(bytes == content);
  }
  support::TTempFolder disk;
  support::WriteFile(disk / "third.jpg", content);
  if (!support::EvictFromPageCache(disk / "third.jpg")) GTEST_SKIP() << "the test folder keeps the file in memory";
  rt::TWholeFileReader reader(disk / "third.jpg");
  std::string bytes(content.size(), '\0');
  reader.ReadBuffer(bytes.data(), bytes.size());
  EXPECT_TRUE(reader.WaitedForDisk());
}

// Binds a Unix socket at `path`; the socket's handle is closed by the caller.
int BindSocket(const std::string& path) {
  const int handle = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (handle >= 0 && bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(handle);
    return -1;
  }
  return handle;
}

struct TRefusedCase {
  const char* Name;
  std::string FileName;  // relative names resolve against the scratch folder
  std::string Expected;  // %s: the scratch folder's real path
};

TEST(WholeFileReaderTest, RefusesAnythingButARegularFile) {
  support::TTempFolder scratch;
  std::filesystem::create_directory(scratch / "folder");
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);  // opening must not wait for a writer
  const int socketHandle = BindSocket(scratch / "socket");
  ASSERT_GE(socketHandle, 0);
  const std::string real = std::filesystem::canonical(scratch.Path());
  support::TCurrentFolder current(scratch.Path());

  const TRefusedCase cases[] = {
      {"missing", "cover.jpg", "Cannot open file \"%s/cover.jpg\". No such file or directory"},
      {"missing folder", "img/cover.jpg", "Cannot open file \"%s/img/cover.jpg\". No such file or directory"},
      {"directory", "folder", "Cannot open file \"%s/folder\". Is a directory"},
      {"fifo", "fifo", "Cannot open file \"%s/fifo\". Not a regular file"},
      {"socket", "socket", "Cannot open file \"%s/socket\". Not a regular file"},
      {"device", "/dev/zero", "Cannot open file \"/dev/zero\". Not a regular file"},
  };
  for (const TRefusedCase& row : cases) {
    SCOPED_TRACE(row.Name);
    std::string expected = row.Expected;
    if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, real);
    try {
      rt::TWholeFileReader reader(row.FileName);
      ADD_FAILURE() << "opened";
    } catch (const rt::EFOpenError& failure) {
      EXPECT_EQ(failure.Message, expected);
    }
  }
  close(socketHandle);
}

TEST(WholeFileReaderTest, UnreadableFileIsPermissionDenied) {
  support::TTempFolder scratch;
  ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
  const std::string name = scratch / "cover.jpg";
  support::WriteFile(name, "jpeg");
  // No reading for the owner either, who runs the test when it is not root.
  ASSERT_EQ(chmod(name.c_str(), 0200), 0);

  const auto message = support::FailureAsUnprivileged([&] { rt::TWholeFileReader reader(name); });
  if (!message) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(*message, "Cannot open file \"" + name + "\". Permission denied");
}

}  // namespace
