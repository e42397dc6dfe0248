/*
 * Allocates what a load needs: a buffer for the file's bytes, a helper thread for large files, and
 * copies of texts.
 */
#include "catalog/movie_store.h"

#include <cstring>

#include "runtime/little_endian.h"

namespace cat {

std::uint8_t* TMovieStore::FileBytes(std::size_t size, int version) {
  // A second call would free the buffer that earlier texts still view.
  File = std::make_unique<rt::TPageBuffer>(size);
  Version = version;
  return File->Data();
}

std::unique_ptr<rt::TChunksAhead> TMovieStore::BlocksMadeAhead(std::size_t recordBytes) {
  constexpr std::size_t WorthFrom = std::size_t{4} * 1024 * 1024;
  if (recordBytes < WorthFrom) return nullptr;
  return std::make_unique<rt::TChunksAhead>(Blocks);
}

TFieldText TMovieStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  // Laid out as a length, then the bytes: "abc" takes 4 + 3 = 7.
  auto* item = reinterpret_cast<std::uint8_t*>(Texts.Allocate(4 + text.size()));
  rt::EncodeInt32(static_cast<std::int32_t>(text.size()), item);
  std::memcpy(item + 4, text.data(), text.size());
  return TFieldText::ViewOfItem(item);
}

}  // namespace cat
