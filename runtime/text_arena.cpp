#include "runtime/text_arena.h"

#include <cstring>

namespace rt {

std::string_view TTextArena::Keep(std::string_view text) {
  if (text.empty()) return {};
  // A large text gets a chunk of its own; the one being filled stays so.
  if (text.size() > ChunkSize / 4) {
    Chunks.push_back(std::unique_ptr<char[]>(new char[text.size()]));
    std::memcpy(Chunks.back().get(), text.data(), text.size());
    return {Chunks.back().get(), text.size()};
  }
  if (text.size() > Left) {
    Chunks.push_back(std::unique_ptr<char[]>(new char[ChunkSize]));
    Free = Chunks.back().get();
    Left = ChunkSize;
  }
  std::memcpy(Free, text.data(), text.size());
  const std::string_view kept(Free, text.size());
  Free += text.size();
  Left -= text.size();
  return kept;
}

}  // namespace rt
