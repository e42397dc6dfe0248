// Preloaded into a saving process (LD_PRELOAD) to record, in order, the
// calls that make a save durable: each fsync/fdatasync with the path of its
// handle, each rename, each folder opened with open() or openat() and its
// handle number, and each range handed to the disk early. The log goes to
// the file named by SYNC_LOG, one call per line:
//   open-dir PATH = HANDLE
//   fsync PATH (HANDLE)
//   write-back PATH OFFSET COUNT
//   rename FROM -> TO

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

template <typename TFunction>
TFunction Next(const char* name) {
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

void Log(const std::string& line) {
  static const int handle = [] {
    const char* path = getenv("SYNC_LOG");
    using TOpen = int (*)(const char*, int, ...);
    return path == nullptr ? -1 : Next<TOpen>("open")(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }();
  if (handle < 0) return;
  const std::string text = line + "\n";
  if (write(handle, text.data(), text.size()) < 0) {
    // Nothing to report to: the test then finds the line missing.
  }
}

std::string PathOf(int handle) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  return length < 0 ? "?" : std::string(path, static_cast<std::size_t>(length));
}

int LoggedOpen(int handle, int flags) {
  if (handle >= 0 && (flags & O_DIRECTORY) != 0) Log("open-dir " + PathOf(handle) + " = " + std::to_string(handle));
  return handle;
}

// A name relative to a folder's handle as a whole path.
std::string PathAt(int folder, const char* name) {
  if (name[0] == '/' || folder == AT_FDCWD) return name;
  return PathOf(folder) + "/" + name;
}

void LogSync(int handle) { Log("fsync " + PathOf(handle) + " (" + std::to_string(handle) + ")"); }

mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

}  // namespace

extern "C" {

// What the C library opens inside its own functions does not pass through
// here, and need not.
int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  using TOpen = int (*)(const char*, int, ...);
  static const TOpen next = Next<TOpen>("open");
  return LoggedOpen(next(path, flags, mode), flags);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  using TOpenAt = int (*)(int, const char*, int, ...);
  static const TOpenAt next = Next<TOpenAt>("openat");
  return LoggedOpen(next(folder, path, flags, mode), flags);
}

// fdatasync is logged as fsync: either puts the data on disk.
int fsync(int handle) {
  LogSync(handle);
  static const auto next = Next<int (*)(int)>("fsync");
  return next(handle);
}

int fdatasync(int handle) {
  LogSync(handle);
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(handle);
}

int sync_file_range(int handle, off64_t offset, off64_t count, unsigned int flags) {
  Log("write-back " + PathOf(handle) + " " + std::to_string(offset) + " " + std::to_string(count));
  static const auto next = Next<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
  return next(handle, offset, count, flags);
}

int rename(const char* from, const char* to) {
  Log(std::string("rename ") + from + " -> " + to);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  Log("rename " + PathAt(fromFolder, from) + " -> " + PathAt(toFolder, to));
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  Log("rename " + PathAt(fromFolder, from) + " -> " + PathAt(toFolder, to));
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return next(fromFolder, from, toFolder, to, flags);
}

}  // extern "C"
