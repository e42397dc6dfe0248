/*
 * Tells a picture's three states apart by one word alone: zero, an item's address, or a heap
 * vector's address with the top bit set.
 */
#include "catalog/picture_data.h"

#include <algorithm>

#include "runtime/little_endian.h"

namespace cat {

TPictureData::TPictureData(std::vector<std::uint8_t> bytes)
    : Bits(reinterpret_cast<std::uintptr_t>(new std::vector<std::uint8_t>(std::move(bytes))) | OwnedBit) {}

TPictureData::TPictureData(const TPictureData& other) {
  if (!other.has_value()) return;
  // Copies the bytes even of a view, so that the copy does not depend on the item's lifetime.
  const std::span<const std::uint8_t> bytes = other.View();
  *this = TPictureData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<std::uint8_t>& TPictureData::OwnedBytes() const {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the owned mark is the address's top bit
  return *reinterpret_cast<std::vector<std::uint8_t>*>(Bits & ~OwnedBit);
}

std::span<const std::uint8_t> TPictureData::View() const {
  if (Bits == 0) return {};
  if (Owned()) return OwnedBytes();
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a view holds the item's address
  const auto* item = reinterpret_cast<const std::uint8_t*>(Bits);
  return {item + 4, static_cast<std::size_t>(rt::DecodeInt32(item))};
}

void TPictureData::reset() noexcept {
  // A view is only forgotten, as its bytes belong to someone else.
  if (Owned()) delete &OwnedBytes();
  Bits = 0;
}

// The span is good only until the picture is reset, assigned or destroyed.
std::span<std::uint8_t> TPictureData::emplace(std::size_t size) {
  *this = TPictureData(std::vector<std::uint8_t>(size));
  return OwnedBytes();
}

bool operator==(const TPictureData& a, const TPictureData& b) {
  // Needed because absent and present but empty pictures both give an empty span.
  if (a.has_value() != b.has_value()) return false;
  const std::span<const std::uint8_t> x = a.View(), y = b.View();
  return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

}  // namespace cat
