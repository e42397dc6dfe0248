/*
 * Makes, reads and frees the bytes behind a text's single word, Bits. An owned block starts with a
 * 64-bit size and a viewed item with a 32-bit one, so View checks the mark before it reads either.
 */
#include "catalog/field_text.h"

#include <cstring>
#include <new>
#include <ostream>

#include "runtime/little_endian.h"

namespace cat {

TFieldText::TFieldText(std::string_view text) {
  // Bits stays 0, which empty() tests and View() answers without reading memory.
  if (text.empty()) return;
  auto* block = static_cast<std::uint8_t*>(::operator new(sizeof(std::uint64_t) + text.size()));
  const std::uint64_t size = text.size();
  std::memcpy(block, &size, sizeof size);
  std::memcpy(block + sizeof size, text.data(), text.size());
  Bits = reinterpret_cast<std::uintptr_t>(block) | OwnedBit;
}

void TFieldText::Free() noexcept {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the owned mark is the address's top bit
  ::operator delete(reinterpret_cast<void*>(Bits & ~OwnedBit));
}

std::string_view TFieldText::View() const {
  if (Bits == 0) return {};
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the owned mark is the address's top bit
  const auto* item = reinterpret_cast<const std::uint8_t*>(Bits & ~OwnedBit);
  if (Owned()) {
    std::uint64_t size;
    std::memcpy(&size, item, sizeof size);
    return {reinterpret_cast<const char*>(item + sizeof size), static_cast<std::size_t>(size)};
  }
  // The text follows the length: a 3-byte item at address 1000 gives the characters at 1004 to
  // 1006.
  return {reinterpret_cast<const char*>(item + 4), static_cast<std::size_t>(rt::DecodeInt32(item))};
}

std::ostream& operator<<(std::ostream& out, const TFieldText& text) { return out << text.View(); }

}  // namespace cat
