#include "runtime/file_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/exceptions.h"
#include "runtime/filenames.h"

namespace rt {

namespace {

// `errorNumber` 0: `systemText` is a text of our own.
[[noreturn]] void FailOpen(const std::string& fileName, const std::string& systemText, int handle, int errorNumber) {
  if (handle >= 0) close(handle);
  throw EFOpenError(ExpandFileName(fileName), systemText, errorNumber);
}

[[noreturn]] void FailOpen(const std::string& fileName, int errorNumber, int handle) {
  FailOpen(fileName, SystemErrorText(errorNumber), handle, errorNumber);
}

// Sockets cannot be opened at all ("No such device or address"); where a
// regular file is wanted that is the more telling answer.
bool IsSpecialWhereRegularWanted(const std::string& fileName, bool regularOnly) {
  struct stat info {};
  return regularOnly && stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool ClearNonBlocking(int handle) {
  const int flags = fcntl(handle, F_GETFL);
  return flags >= 0 && fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

TOpenedFile OpenForReading(const std::string& fileName, bool regularOnly) {
  // The system would stop at a zero byte and open another file than named.
  if (fileName.find('\0') != std::string::npos) FailOpen(fileName, EINVAL, -1);
  const int handle = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) {
    const int error = errno;
    if (IsSpecialWhereRegularWanted(fileName, regularOnly))
      FailOpen(fileName, Translated(NotRegularFileText), handle, 0);
    FailOpen(fileName, error, handle);
  }

  struct stat info {};
  if (fstat(handle, &info) != 0) FailOpen(fileName, errno, handle);
  if (S_ISDIR(info.st_mode)) FailOpen(fileName, EISDIR, handle);
  if (regularOnly && !S_ISREG(info.st_mode)) FailOpen(fileName, Translated(NotRegularFileText), handle, 0);

  // Reads of a regular file do not heed O_NONBLOCK, so its handle keeps it
  // and saves two calls; ReadAt clears it should a file system differ.
  if (!S_ISREG(info.st_mode) && !ClearNonBlocking(handle)) FailOpen(fileName, errno, handle);
  return {handle, static_cast<std::int64_t>(info.st_size), !S_ISREG(info.st_mode)};
}

std::size_t ReadAt(int handle, void* buffer, std::size_t count, std::int64_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got =
        pread(handle, bytes + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN && ClearNonBlocking(handle)) continue;
    if (got < 0) throw ESystemReadError(errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::optional<std::size_t> ReadAtIfCached(int handle, void* buffer, std::size_t count, std::int64_t offset) {
  // Older kernels and some file systems (tmpfs) do not know the flag. Asked
  // again for every file: one file system that cannot tell says nothing of
  // the others a process reads later.
  iovec part{buffer, count};
  for (;;) {
    const ssize_t got = preadv2(handle, &part, 1, static_cast<off_t>(offset), RWF_NOWAIT);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    if (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS) return std::nullopt;
    throw ESystemReadError(errno);
  }
}

void WriteAt(int handle, const void* buffer, std::size_t count, std::int64_t offset) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put =
        pwrite(handle, bytes + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    // No byte written and no error: the device is full.
    if (put <= 0) throw ESystemWriteError(put < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace rt
