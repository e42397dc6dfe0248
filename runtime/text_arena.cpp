#include "runtime/text_arena.h"

#include <cstring>

namespace rt {

char* TTextArena::Allocate(std::size_t size) {
  if (size == 0) return nullptr;
  // A large block gets a chunk of its own; the one being filled stays so.
  if (size > ChunkSize / 4) {
    Chunks.push_back(std::unique_ptr<char[]>(new char[size]));
    return Chunks.back().get();
  }
  if (size > Left) {
    Chunks.push_back(std::unique_ptr<char[]>(new char[ChunkSize]));
    Free = Chunks.back().get();
    Left = ChunkSize;
  }
  char* block = Free;
  Free += size;
  Left -= size;
  return block;
}

std::string_view TTextArena::Keep(std::string_view text) {
  if (text.empty()) return {};
  char* copy = Allocate(text.size());
  std::memcpy(copy, text.data(), text.size());
  return {copy, text.size()};
}

}  // namespace rt
