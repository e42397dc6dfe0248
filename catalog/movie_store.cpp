#include "catalog/movie_store.h"

#include <cstring>

#include "runtime/little_endian.h"

namespace cat {

std::uint8_t* TMovieStore::FileBytes(std::size_t size, int version) {
  File = std::make_unique<rt::TPageBuffer>(size);
  Version = version;
  return File->Data();
}

TFieldText TMovieStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  auto* item = reinterpret_cast<std::uint8_t*>(Texts.Allocate(4 + text.size()));
  rt::EncodeInt32(static_cast<std::int32_t>(text.size()), item);
  std::memcpy(item + 4, text.data(), text.size());
  return TFieldText::ViewOfItem(item);
}

}  // namespace cat
