/*
 * Wraps POSIX calls so that a failure of a file operation becomes an exception carrying the path
 * or handle and the system's error text. DropPageCache and ProcBytes instead report failure by
 * their result. Open files travel as TFileHandle, which closes them at the end of its scope.
 */
#include "bench/system_calls.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

// Reads errno, so call it straight after the failed call, before another one can overwrite it.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

TFileHandle::~TFileHandle() {
  if (Fd >= 0) close(Fd);
}

TFileHandle OpenForReading(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path);
  return TFileHandle(fd);
}

TFileHandle CreateFile(const std::string& path) {
  // The umask may narrow mode 0644, and O_CLOEXEC keeps the handle out of programs started later.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", path);
  return TFileHandle(fd);
}

std::int64_t FileSize(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) Fail("cannot stat", "handle " + std::to_string(fd));
  return static_cast<std::int64_t>(info.st_size);
}

std::int64_t FileSize(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) Fail("cannot stat", path);
  return static_cast<std::int64_t>(info.st_size);
}

void ReadFully(int fd, void* buffer, std::size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  while (count > 0) {
    const ssize_t got = read(fd, bytes, count);
    if (got < 0 && errno == EINTR) continue;
    // End of file before `count` bytes is a failure too, not a short result.
    if (got <= 0) Fail("cannot read", "handle " + std::to_string(fd));
    bytes += got;
    count -= static_cast<std::size_t>(got);
  }
}

void WriteFully(int fd, const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    // write may take fewer bytes than asked: if 6 of 10 go out, the next round sends the other 4.
    const ssize_t put = write(fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Fail("cannot write", "handle " + std::to_string(fd));
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
}

void SyncFile(int fd) {
  if (fsync(fd) != 0) Fail("cannot sync", "handle " + std::to_string(fd));
}

void RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot remove", path);
}

void MakeFolder(const std::string& path) {
  // Makes only the last folder of the path; its parent must exist.
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) Fail("cannot create folder", path);
}

std::int64_t FreeSpace(const std::string& path) {
  struct statvfs info {};
  if (statvfs(path.c_str(), &info) != 0) Fail("cannot query free space of", path);
  // f_bavail is what unprivileged users may still use, counted in units of f_frsize.
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

bool DropPageCache() {
  // The kernel drops only clean pages, so dirty ones must be written back first.
  sync();
  std::ofstream control("/proc/sys/vm/drop_caches");
  control << "3\n";
  // The stream buffers the text, so a refused write shows in its state only after the flush.
  control.flush();
  return static_cast<bool>(control);
}

void ReturnFreeMemory() { malloc_trim(0); }

std::int64_t ProcBytes(const std::string& file, const std::string& key) {
  std::ifstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    // Matches the key only at the start of a line. For "VmHWM: 2048 kB" atoll skips the blanks,
    // stops after 2048, and the result is 2097152.
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size()) * 1024;  // in kB
  }
  return 0;
}

std::int64_t AvailableMemory() { return ProcBytes("/proc/meminfo", "MemAvailable:"); }

}  // namespace bench
