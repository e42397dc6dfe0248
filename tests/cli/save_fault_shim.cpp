// Preloaded into vrb-import (LD_PRELOAD) to put a fault or a pause into the
// calls of a save; each is chosen by an environment variable:
//   SAVE_PAUSE_IN=fsync|fchmod  at the first such call on a save's temporary
//       (a name holding ".being-saved."), create the file SAVE_PAUSE_MARK and
//       wait until the test removes it: whatever the test does meanwhile
//       lands at that point of the save.
//   SAVE_WRITE_ERRNO=N   every write to a temporary fails with errno N.
//   SAVE_FOLDER_SYNC_ERRNO=N  fsync of a folder fails with errno N.
//   SAVE_RENAME_LOG=FILE  at each rename, the mode, owner and group of the
//       file being renamed go to FILE ("mode 640 uid 0 gid 0").
//   SAVE_KILL_AT_RENAME=1  each rename kills the process (SIGKILL) instead.
//   SAVE_LINK_ERRNO=N  every hard link fails with errno N, as on a file
//       system that has none.
//   OPEN_FAILURE_LOG=FILE  at the end, the names that open() failed to open
//       for want of descriptors (EMFILE) go to FILE, one a line.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename TFunction>
TFunction Next(const char* name) {
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

std::string PathOf(int handle) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  return length < 0 ? std::string() : std::string(path, static_cast<std::size_t>(length));
}

bool IsTemporary(int handle) { return PathOf(handle).find(".being-saved.") != std::string::npos; }

bool IsFolder(int handle) {
  struct stat info {};
  return fstat(handle, &info) == 0 && S_ISDIR(info.st_mode);
}

int NumberFrom(const char* variable) {
  const char* value = std::getenv(variable);
  return value == nullptr ? 0 : std::atoi(value);
}

void PauseIfAsked(const char* call, int handle) {
  static bool paused = false;
  const char* in = std::getenv("SAVE_PAUSE_IN");
  const char* mark = std::getenv("SAVE_PAUSE_MARK");
  if (paused || in == nullptr || mark == nullptr || std::strcmp(in, call) != 0 || !IsTemporary(handle)) return;
  paused = true;
  using TOpen = int (*)(const char*, int, ...);
  const int made = Next<TOpen>("open")(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (made >= 0) close(made);
  // Ten seconds at most, so that a test that never answers cannot hang.
  for (int i = 0; i < 1000 && access(mark, F_OK) == 0; ++i) usleep(10000);
}

void AtRename(int folder, const char* from) {
  if (const char* log = std::getenv("SAVE_RENAME_LOG")) {
    struct stat info {};
    if (fstatat(folder, from, &info, AT_SYMLINK_NOFOLLOW) == 0) {
      if (FILE* out = std::fopen(log, "a")) {
        std::fprintf(out, "mode %o uid %u gid %u\n", static_cast<unsigned>(info.st_mode & 07777),
                     static_cast<unsigned>(info.st_uid), static_cast<unsigned>(info.st_gid));
        std::fclose(out);
      }
    }
  }
  if (NumberFrom("SAVE_KILL_AT_RENAME") != 0) raise(SIGKILL);
}

bool FailWrite(int handle) {
  const int error = NumberFrom("SAVE_WRITE_ERRNO");
  if (error == 0 || !IsTemporary(handle)) return false;
  errno = error;
  return true;
}

// The opens that found no descriptor left, written to OPEN_FAILURE_LOG when
// the process ends: while they happen no descriptor is left to write with.
struct TFailedOpens {
  std::string Names;
  ~TFailedOpens() {
    const char* log = std::getenv("OPEN_FAILURE_LOG");
    if (log == nullptr) return;
    if (FILE* out = std::fopen(log, "w")) {
      std::fputs(Names.c_str(), out);
      std::fclose(out);
    }
  }
};

TFailedOpens& FailedOpens() {
  static TFailedOpens opens;
  return opens;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
  va_end(arguments);
  using TOpen = int (*)(const char*, int, ...);
  static const TOpen next = Next<TOpen>("open");
  const int handle = next(path, flags, mode);
  if (handle < 0 && errno == EMFILE) {
    const int error = errno;
    FailedOpens().Names += std::string(path) + "\n";
    errno = error;
  }
  return handle;
}

int fsync(int handle) {
  PauseIfAsked("fsync", handle);
  const int error = NumberFrom("SAVE_FOLDER_SYNC_ERRNO");
  if (error != 0 && IsFolder(handle)) {
    errno = error;
    return -1;
  }
  static const auto next = Next<int (*)(int)>("fsync");
  return next(handle);
}

int fchmod(int handle, mode_t mode) {
  PauseIfAsked("fchmod", handle);
  static const auto next = Next<int (*)(int, mode_t)>("fchmod");
  return next(handle, mode);
}

ssize_t write(int handle, const void* buffer, size_t count) {
  if (FailWrite(handle)) return -1;
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(handle, buffer, count);
}

ssize_t pwrite(int handle, const void* buffer, size_t count, off_t offset) {
  if (FailWrite(handle)) return -1;
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return next(handle, buffer, count, offset);
}

ssize_t pwrite64(int handle, const void* buffer, size_t count, off_t offset) {
  if (FailWrite(handle)) return -1;
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  return next(handle, buffer, count, offset);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if (const int error = NumberFrom("SAVE_LINK_ERRNO")) {
    errno = error;
    return -1;
  }
  static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return next(fromFolder, from, toFolder, to, flags);
}

int rename(const char* from, const char* to) {
  AtRename(AT_FDCWD, from);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  AtRename(fromFolder, from);
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  AtRename(fromFolder, from);
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return next(fromFolder, from, toFolder, to, flags);
}

}  // extern "C"
