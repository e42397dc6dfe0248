#pragma once
// What each benchmarked operation is compared with: the least work the
// operation's input or output could cost with plain system calls.

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Open, size query, one read of the whole file into new memory, close.
// Returns the bytes read.
std::int64_t ReadWholeFile(const std::string& path);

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
