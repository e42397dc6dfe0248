#pragma once
// Files put out of the page cache, so that a test can read them as from a
// cold disk without dropping the whole machine's caches.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace support {

// Writes the file's dirty pages back and drops its cached ones; true when
// afterwards none of its pages is in memory (a file system that keeps files
// in memory, as tmpfs does, leaves them).
inline bool EvictFromPageCache(const std::string& path) {
  const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) return false;
  struct stat info {};
  bool evicted =
      fstat(handle, &info) == 0 && fdatasync(handle) == 0 && posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED) == 0;
  if (evicted && info.st_size > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_SHARED, handle, 0);
    const std::size_t pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + pageSize - 1) / pageSize);
    evicted = mapping != MAP_FAILED && mincore(mapping, size, resident.data()) == 0;
    for (unsigned char page : resident) evicted = evicted && (page & 1) == 0;
    if (mapping != MAP_FAILED) munmap(mapping, size);
  }
  close(handle);
  return evicted;
}

}  // namespace support
