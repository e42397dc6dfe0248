#pragma once
// Chunks of fresh memory for an arena, their pages faulted in by a thread
// of their own while the arena fills the chunk before: a load that places a
// great many objects does not stop at a page fault every 4 KiB. One chunk
// is made ahead, no more.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "runtime/text_arena.h"

namespace rt {

class TChunksAhead {
public:
  static constexpr std::size_t ChunkSize = std::size_t{512} * 1024;
  // The name of the thread that makes them, as the system lists it.
  static constexpr const char* ThreadName = "chunks-ahead";

  // `arena` takes its chunks from this one while it lives. Without a
  // thread (the system refused one), the arena makes its own as before.
  explicit TChunksAhead(TTextArena& arena);
  // Ends the thread; a chunk not taken is freed.
  ~TChunksAhead();
  TChunksAhead(const TChunksAhead&) = delete;
  TChunksAhead& operator=(const TChunksAhead&) = delete;

  // A chunk of ChunkSize bytes whose pages are in memory, waiting for the
  // thread while it makes it; null when it cannot (no thread, no memory).
  std::unique_ptr<char[]> Take();

private:
  void MakeChunks();

  TTextArena& Arena;
  std::mutex Shared;
  std::condition_variable Changed;
  std::unique_ptr<char[]> Ready;
  bool Stopping = false;
  bool Making = false;  // the thread runs and can still make chunks
  std::thread Maker;
};

}  // namespace rt
