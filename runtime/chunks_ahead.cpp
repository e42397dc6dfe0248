/*
 * Hands an arena chunks that a helper thread has already faulted in. Maker and taker meet at one
 * slot, Ready, guarded by Shared: the thread fills it when empty, Take empties it, and each
 * signals Changed.
 */
#include "runtime/chunks_ahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "runtime/helper_thread.h"

namespace rt {

namespace {

// Faults in the pages of `chunk`: in one call where the system can, by
// touching each page otherwise. Every page that holds a byte of it is the
// chunk's to write.
void FaultIn(char* chunk, std::size_t size) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // madvise needs a page-aligned start. With 4096-byte pages, a 524288-byte chunk starting 16
  // bytes into a page spans 129 pages.
  const std::size_t before = reinterpret_cast<std::uintptr_t>(chunk) % page;
  const std::size_t length = (before + size + page - 1) / page * page;
  if (madvise(chunk - before, length, MADV_POPULATE_WRITE) == 0) return;
  for (std::size_t at = 0; at < size; at += page) chunk[at] = 0;
  // Steps from an unaligned start can miss the last page.
  chunk[size - 1] = 0;
}

}  // namespace

TChunksAhead::TChunksAhead(TTextArena& arena) : Arena(arena) {
  // Set before the thread starts, so an early Take waits instead of returning null.
  Making = true;
  if (!StartHelperThread(Maker, ThreadName, [this] { MakeChunks(); })) Making = false;
  Arena.TakeChunksFrom(this);
}

TChunksAhead::~TChunksAhead() {
  Arena.TakeChunksFrom(nullptr);
  {
    const std::lock_guard<std::mutex> lock(Shared);
    Stopping = true;
  }
  Changed.notify_all();
  if (Maker.joinable()) Maker.join();
}

std::unique_ptr<char[]> TChunksAhead::Take() {
  std::unique_lock<std::mutex> lock(Shared);
  Changed.wait(lock, [&] { return Ready || !Making; });
  std::unique_ptr<char[]> chunk = std::move(Ready);
  lock.unlock();
  Changed.notify_all();
  return chunk;
}

void TChunksAhead::MakeChunks() {
  std::unique_lock<std::mutex> lock(Shared);
  while (true) {
    Changed.wait(lock, [&] { return Stopping || !Ready; });
    if (Stopping) break;
    // Allocation and faulting run unlocked, so Take can collect meanwhile.
    lock.unlock();
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[ChunkSize]);
    if (chunk) FaultIn(chunk.get(), ChunkSize);
    lock.lock();
    if (!chunk) break;
    Ready = std::move(chunk);
    Changed.notify_all();
  }
  Making = false;
  Changed.notify_all();
}

}  // namespace rt
