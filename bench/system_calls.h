#pragma once
// The plain POSIX file operations the benchmarks' baselines are made of,
// each failing loudly with std::runtime_error: a baseline that silently did
// less work would flatter nothing but itself.

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

class TFileHandle {
public:
  explicit TFileHandle(int fd) : Fd(fd) {}
  ~TFileHandle();
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Fd;
};

TFileHandle OpenForReading(const std::string& path);
TFileHandle CreateFile(const std::string& path);  // created or emptied, write-only
std::int64_t FileSize(int fd);
std::int64_t FileSize(const std::string& path);
// Exactly `count` bytes, looping over short transfers.
void ReadFully(int fd, void* buffer, std::size_t count);
void WriteFully(int fd, const void* buffer, std::size_t count);
void SyncFile(int fd);
void RemoveFile(const std::string& path);  // no failure when absent
void MakeFolder(const std::string& path);  // no failure when present
// The space left on the file system holding `path`, in bytes.
std::int64_t FreeSpace(const std::string& path);
// Writes every dirty page back and drops the page cache, dentries and
// inodes (root only), so that the next reads come from the disk; false
// when the system refuses.
bool DropPageCache();
// Gives memory this program has freed back to the system (malloc_trim).
void ReturnFreeMemory();
// MemAvailable of /proc/meminfo, in bytes; 0 when it cannot be read.
// A "Key: N kB" line of a /proc file such as /proc/self/status, in bytes; 0
// when the key is absent.
std::int64_t ProcBytes(const std::string& file, const std::string& key);
std::int64_t AvailableMemory();

}  // namespace bench
