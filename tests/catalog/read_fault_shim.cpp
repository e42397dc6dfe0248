// Preloaded into a child (LD_PRELOAD) to make the disk fail under one file:
// every positioned read of READ_FAULT_FILE that reaches READ_FAULT_OFFSET
// stops there, and a read starting at or past it (but before the end of
// the file) fails with EIO, as a bad sector does. The file is told apart by device and inode, however opened.

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

using TPread = ssize_t (*)(int, void*, size_t, off_t);

struct TFault {
  bool Active = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Offset = 0;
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

ssize_t FaultyPread(TPread real, int handle, void* buffer, size_t count, off_t offset) {
  off_t limit = 0;
  off_t end = 0;
  if (FaultyStretch(handle, limit, end) && offset < end) {
    if (offset >= limit && count > 0) {
      errno = EIO;
      return -1;
    }
    if (static_cast<off_t>(count) > limit - offset) count = static_cast<size_t>(limit - offset);
  }
  return real(handle, buffer, count, offset);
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
