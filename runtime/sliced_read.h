#pragma once
// A large read of a regular file in a few page-aligned slices, each read by
// a thread of its own: reading into fresh memory costs its page faults,
// which a single thread takes one by one and several take side by side.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

struct TSlice {
  std::size_t Start = 0;  // from the start of the read
  std::size_t Length = 0;
};

// Below twice this a read is one slice: starting threads costs about what
// the faults they would share do. Eight slices pay from 8 MiB on.
inline constexpr std::size_t MinSliceSize = std::size_t{1024} * 1024;
inline constexpr int MaxSlices = 8;
// The name of the threads that read slices, as the system lists them.
inline constexpr const char* SliceReaderThreadName = "slice-reader";

// How a read of `count` bytes into memory at `address` is split: slices in
// order, none empty, covering it whole, each but the first starting on a
// page of `pageSize` bytes, so that no two threads fault the same page.
std::vector<TSlice> PlanSlices(std::uintptr_t address, std::size_t count, std::size_t pageSize);

// Exactly as ReadAt: up to `count` bytes from `offset`, fewer only where the
// file ends, and ESystemReadError when the system refuses a read, though
// the slices are read at once. A failure or an end in one slice leaves
// those after it unheeded, as a read in order would never have reached
// them. Every thread has ended by the time it returns; where none can be
// started, the calling thread reads their slices itself.
std::size_t ReadAtInSlices(int handle, void* buffer, std::size_t count, std::int64_t offset);

}  // namespace rt
