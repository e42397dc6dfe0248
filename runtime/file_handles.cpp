#include "runtime/file_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/exceptions.h"
#include "runtime/filenames.h"

namespace rt {

namespace {

[[noreturn]] void FailOpen(const std::string& fileName, const std::string& systemText, int handle) {
  if (handle >= 0) close(handle);
  throw EFOpenError(ExpandFileName(fileName), systemText);
}

// Sockets cannot be opened at all ("No such device or address"); where a
// regular file is wanted that is the more telling answer.
std::string OpenFailureText(const std::string& fileName, int errorNumber, bool regularOnly) {
  struct stat info {};
  if (regularOnly && stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return NotRegularFileText;
  }
  return SystemErrorText(errorNumber);
}

}  // namespace

TOpenedFile OpenForReading(const std::string& fileName, bool regularOnly) {
  // The system would stop at a zero byte and open another file than named.
  if (fileName.find('\0') != std::string::npos) FailOpen(fileName, SystemErrorText(EINVAL), -1);
  const int handle = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) FailOpen(fileName, OpenFailureText(fileName, errno, regularOnly), handle);

  struct stat info {};
  if (fstat(handle, &info) != 0) FailOpen(fileName, SystemErrorText(errno), handle);
  if (S_ISDIR(info.st_mode)) FailOpen(fileName, SystemErrorText(EISDIR), handle);
  if (regularOnly && !S_ISREG(info.st_mode)) FailOpen(fileName, NotRegularFileText, handle);

  const int flags = fcntl(handle, F_GETFL);
  if (flags < 0 || fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    FailOpen(fileName, SystemErrorText(errno), handle);
  }
  return {handle, static_cast<std::int64_t>(info.st_size), !S_ISREG(info.st_mode)};
}

std::size_t ReadAt(int handle, void* buffer, std::size_t count, std::int64_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(handle, bytes + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ESystemReadError(errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void WriteAt(int handle, const void* buffer, std::size_t count, std::int64_t offset) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = pwrite(handle, bytes + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw EWriteError();
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace rt
