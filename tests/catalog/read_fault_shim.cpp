// Preloaded into a child (LD_PRELOAD) to make the disk fail under one file:
// every positioned read of READ_FAULT_FILE that reaches READ_FAULT_OFFSET
// stops there, and a read starting at or past it (but before the end of
// the file) fails with EIO, as a bad sector does; with READ_FAULT_KIND=eof
// it finds the end of the file instead, as if the file had been cut there,
// and with READ_FAULT_KIND=einval it fails with EINVAL, a reason whose
// translations are not all ASCII.
// The file is told apart by device and inode, however opened.

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using TPread = ssize_t (*)(int, void*, size_t, off_t);

struct TFault {
  bool Active = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Offset = 0;
  bool EndsThere = false;
  int Error = EIO;
};

const TFault& Fault() {
  static const TFault fault = [] {
    TFault f;
    const char* file = std::getenv("READ_FAULT_FILE");
    const char* offset = std::getenv("READ_FAULT_OFFSET");
    struct stat info {};
    if (file == nullptr || offset == nullptr || stat(file, &info) != 0) return f;
    f.Active = true;
    f.Device = info.st_dev;
    f.Inode = info.st_ino;
    f.Offset = static_cast<off_t>(std::strtoll(offset, nullptr, 10));
    const char* kind = std::getenv("READ_FAULT_KIND");
    f.EndsThere = kind != nullptr && std::strcmp(kind, "eof") == 0;
    if (kind != nullptr && std::strcmp(kind, "einval") == 0) f.Error = EINVAL;
    return f;
  }();
  return fault;
}

// The faulty stretch of `handle`'s file: from the fault to the end; empty
// for any other file.
bool FaultyStretch(int handle, off_t& from, off_t& end) {
  const TFault& fault = Fault();
  struct stat info {};
  if (!fault.Active || fstat(handle, &info) != 0 || info.st_dev != fault.Device || info.st_ino != fault.Inode) {
    return false;
  }
  from = fault.Offset;
  end = info.st_size;
  return from < end;
}

// How much of a read of `count` bytes at `offset` may go ahead; -1 when the
// read must give `faultResult` instead.
ssize_t Allowed(int handle, size_t count, off_t offset, ssize_t& faultResult) {
  off_t limit = 0;
  off_t end = 0;
  if (FaultyStretch(handle, limit, end) && offset < end) {
    if (offset >= limit && count > 0) {
      if (Fault().EndsThere) {
        faultResult = 0;
      } else {
        errno = Fault().Error;
        faultResult = -1;
      }
      return -1;
    }
    if (static_cast<off_t>(count) > limit - offset) count = static_cast<size_t>(limit - offset);
  }
  return static_cast<ssize_t>(count);
}

ssize_t FaultyPread(TPread real, int handle, void* buffer, size_t count, off_t offset) {
  ssize_t faultResult = 0;
  const ssize_t allowed = Allowed(handle, count, offset, faultResult);
  if (allowed < 0) return faultResult;
  return real(handle, buffer, static_cast<size_t>(allowed), offset);
}

// The reads that first ask the page cache alone come this way, one part at a time.
using TPreadv2 = ssize_t (*)(int, const iovec*, int, off_t, int);

ssize_t FaultyPreadv2(TPreadv2 real, int handle, const iovec* parts, int partCount, off_t offset, int flags) {
  if (partCount != 1) return real(handle, parts, partCount, offset, flags);
  ssize_t faultResult = 0;
  const ssize_t allowed = Allowed(handle, parts[0].iov_len, offset, faultResult);
  if (allowed < 0) return faultResult;
  const iovec part{parts[0].iov_base, static_cast<size_t>(allowed)};
  return real(handle, &part, 1, offset, flags);
}

}  // namespace

extern "C" ssize_t pread(int handle, void* buffer, size_t count, off_t offset) {
  static const auto real = reinterpret_cast<TPread>(dlsym(RTLD_NEXT, "pread"));
  return FaultyPread(real, handle, buffer, count, offset);
}

extern "C" ssize_t pread64(int handle, void* buffer, size_t count, off_t offset) {
  static const auto real = reinterpret_cast<TPread>(dlsym(RTLD_NEXT, "pread64"));
  return FaultyPread(real, handle, buffer, count, offset);
}

extern "C" ssize_t preadv2(int handle, const iovec* parts, int partCount, off_t offset, int flags) {
  static const auto real = reinterpret_cast<TPreadv2>(dlsym(RTLD_NEXT, "preadv2"));
  return FaultyPreadv2(real, handle, parts, partCount, offset, flags);
}

extern "C" ssize_t preadv64v2(int handle, const iovec* parts, int partCount, off_t offset, int flags) {
  static const auto real = reinterpret_cast<TPreadv2>(dlsym(RTLD_NEXT, "preadv64v2"));
  return FaultyPreadv2(real, handle, parts, partCount, offset, flags);
}
