#include "runtime/text_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/chunks_ahead.h"

namespace rt {

void TTextArena::StartChunk(std::size_t size) {
  static_assert(ChunkSize / 4 <= TChunksAhead::ChunkSize, "a chunk made ahead holds any block that is not apart");
  std::unique_ptr<char[]> ahead = Source != nullptr ? Source->Take() : nullptr;
  if (ahead) {
    Chunks.push_back(std::move(ahead));
    Left = TChunksAhead::ChunkSize;
  } else {
    // Chunks grow from small ones, so that a small list asks for little.
    const std::size_t grown = Filled < 6 ? FirstChunkSize << Filled : ChunkSize;
    const std::size_t chunk = std::max(std::min(grown, ChunkSize), size);
    Chunks.push_back(std::unique_ptr<char[]>(new char[chunk]));
    ++Filled;
    Left = chunk;
  }
  Free = Chunks.back().get();
}

char* TTextArena::Allocate(std::size_t size) {
  if (size == 0) return nullptr;
  // A large block gets a chunk of its own; the one being filled stays so.
  if (size > ChunkSize / 4) {
    Chunks.push_back(std::unique_ptr<char[]>(new char[size]));
    return Chunks.back().get();
  }
  if (size > Left) StartChunk(size);
  char* block = Free;
  Free += size;
  Left -= size;
  return block;
}

char* TTextArena::Allocate(std::size_t size, std::size_t alignment) {
  // Chunks start aligned for any type; the padding is taken from the rest.
  const std::size_t padding = (alignment - reinterpret_cast<std::uintptr_t>(Free) % alignment) % alignment;
  if (size + padding <= Left) {
    Free += padding;
    Left -= padding;
  } else {
    Left = 0;
  }
  return Allocate(size);
}

std::string_view TTextArena::Keep(std::string_view text) {
  if (text.empty()) return {};
  char* copy = Allocate(text.size());
  std::memcpy(copy, text.data(), text.size());
  return {copy, text.size()};
}

}  // namespace rt
