#pragma once
// What each benchmarked operation is compared with: the least work the
// operation's input or output could cost with plain system calls.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// Memory allocated and touched before any timing, so that a baseline that
// reads into it pays for no page faults.
class TReadyBuffer {
public:
  explicit TReadyBuffer(std::size_t size);
  std::uint8_t* Data() const { return Bytes.get(); }
  std::size_t Size() const { return ByteCount; }

private:
  std::unique_ptr<std::uint8_t[]> Bytes;
  std::size_t ByteCount;
};

// The chunk of a read/write copy.
inline constexpr std::size_t CopyChunkBytes = 1024 * 1024;

// Open, size query, one read of the whole file into new memory, close.
// Returns the bytes read.
std::int64_t ReadWholeFile(const std::string& path);

// Open, size query, one read of the whole file into `buffer` (at least the
// file's size), close.
void ReadWholeFileInto(const std::string& path, const TReadyBuffer& buffer);

// A read/write copy of `source` to `target` through `buffer`, then fsync.
void CopyFileAndSync(const std::string& source, const std::string& target, const TReadyBuffer& buffer);

// Create `path`, one write of `bytes`, fsync, close.
void WriteAndSync(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The copy limit of a conversion: every picture read with one exactly sized
// read into a reused buffer and its bytes written to `target`, then fsync.
// Returns the bytes copied.
std::int64_t CopyPicturesInto(const std::vector<std::string>& pictures, const std::string& target);

// The same copy by a program that must hold every picture before it
// writes, as the conversion does: each read into fresh memory, kept until
// all are written. Returns the bytes copied.
std::int64_t CopyPicturesHeldInto(const std::vector<std::string>& pictures, const std::string& target);

// Reads every file once, so that timed runs find them in the page cache.
void WarmFiles(const std::vector<std::string>& paths);

}  // namespace bench
