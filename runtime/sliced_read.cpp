/*
 * Splits one large positioned read across threads and joins the results as if it had been done in
 * order. PlanSlices cuts the buffer, ReadAtInSlices starts a thread for each slice after the first
 * and reads the first itself, and ReadSlice leaves its byte count or exception in that slice's own
 * TSliceRead. The records are examined only after TSliceReaders has joined the threads.
 */
#include "runtime/sliced_read.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <exception>
#include <thread>

#include "runtime/file_handles.h"
#include "runtime/helper_thread.h"

namespace rt {

namespace {

struct TSliceRead {
  TSlice Slice;
  std::size_t Got = 0;
  std::exception_ptr Failure;
};

void ReadSlice(int handle, std::uint8_t* buffer, std::int64_t offset, TSliceRead& read) {
  try {
    read.Got = ReadAt(handle, buffer + read.Slice.Start, read.Slice.Length,
                      offset + static_cast<std::int64_t>(read.Slice.Start));
  } catch (...) {
    // Kept for the calling thread, since an exception does not pass from one thread to another by
    // itself.
    read.Failure = std::current_exception();
  }
}

// The threads started for one read, joined on every way out of it.
class TSliceReaders {
public:
  TSliceReaders() = default;
  TSliceReaders(const TSliceReaders&) = delete;
  TSliceReaders& operator=(const TSliceReaders&) = delete;
  ~TSliceReaders() {
    // Only the first `Started` elements hold a running thread; join() on the others would throw.
    for (std::size_t i = 0; i < Started; ++i) Threads[i].join();
  }

  // Whether a thread could be started to read `read`.
  bool Start(int handle, std::uint8_t* buffer, std::int64_t offset, TSliceRead& read) {
    if (!StartHelperThread(Threads[Started], SliceReaderThreadName,
                           [=, &read] { ReadSlice(handle, buffer, offset, read); })) {
      return false;
    }
    ++Started;
    return true;
  }

private:
  std::array<std::thread, MaxSlices> Threads;
  std::size_t Started = 0;
};

}  // namespace

std::vector<TSlice> PlanSlices(std::uintptr_t address, std::size_t count, std::size_t pageSize) {
  std::vector<TSlice> slices;
  if (count == 0) return slices;
  const std::size_t wanted = std::clamp<std::size_t>(count / MinSliceSize, 1, MaxSlices);
  const std::size_t length = count / wanted;
  std::size_t start = 0;
  for (std::size_t i = 1; i < wanted; ++i) {
    // The end rounded up to where the next page of memory starts.
    const std::uintptr_t end = address + i * length;
    // With address 100, 4096-byte pages and a count of 2 MiB, `end` is 1048676, which rounds up to
    // 1052672, so the second slice starts at 1052572 and holds the remaining 1044580 bytes.
    const std::size_t next = static_cast<std::size_t>((end + pageSize - 1) / pageSize * pageSize - address);
    slices.push_back({start, next - start});
    start = next;
  }
  slices.push_back({start, count - start});
  return slices;
}

std::size_t ReadAtInSlices(int handle, void* buffer, std::size_t count, std::int64_t offset) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  const std::vector<TSlice> plan =
      PlanSlices(reinterpret_cast<std::uintptr_t>(buffer), count, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
  if (plan.size() <= 1) return ReadAt(handle, buffer, count, offset);

  // Declared outside the block below, so the records outlive the threads that write to them.
  std::array<TSliceRead, MaxSlices> reads{};
  for (std::size_t i = 0; i < plan.size(); ++i) reads[i].Slice = plan[i];
  {
    TSliceReaders readers;
    std::size_t started = 1;
    while (started < plan.size() && readers.Start(handle, bytes, offset, reads[started])) ++started;
    // This thread reads the first slice, and those no thread could be started for.
    ReadSlice(handle, bytes, offset, reads[0]);
    for (std::size_t i = started; i < plan.size(); ++i) ReadSlice(handle, bytes, offset, reads[i]);
  }

  std::size_t done = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (reads[i].Failure) std::rethrow_exception(reads[i].Failure);
    done += reads[i].Got;
    // A short slice means the file ended there. If three slices of 4 bytes got 4, 2 and 4, the
    // result is 6, and a failure in the third is ignored.
    if (reads[i].Got < reads[i].Slice.Length) break;
  }
  return done;
}

}  // namespace rt
