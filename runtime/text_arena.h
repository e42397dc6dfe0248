#pragma once
// Texts copied into large chunks that are freed together: a great many
// small texts cost neither an allocation nor a free each, nor the
// allocator's bookkeeping beside every one.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {

class TChunksAhead;

class TTextArena {
public:
  static constexpr std::size_t ChunkSize = std::size_t{256} * 1024;
  static constexpr std::size_t FirstChunkSize = std::size_t{4} * 1024;

  // A copy of `text` that lives as long as the arena.
  std::string_view Keep(std::string_view text);
  // `size` bytes (not zeroed, not aligned) that live as long as the arena.
  char* Allocate(std::size_t size);
  // The same, aligned to `alignment` (a power of two, at most that of
  // std::max_align_t), as objects placed in the arena need.
  char* Allocate(std::size_t size, std::size_t alignment);

  // New chunks come from `source` (null: made here) until told otherwise.
  void TakeChunksFrom(TChunksAhead* source) { Source = source; }

private:
  void StartChunk(std::size_t size);

  std::vector<std::unique_ptr<char[]>> Chunks;
  char* Free = nullptr;  // the rest of the last chunk
  std::size_t Left = 0;
  std::size_t Filled = 0;  // chunks of the growing size made so far
  TChunksAhead* Source = nullptr;
};

}  // namespace rt
