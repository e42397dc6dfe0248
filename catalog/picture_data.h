#pragma once
// A movie's stored picture in eight bytes: absent, or its bytes. It points
// at a picture item as the file holds it (a 32-bit size, then the bytes, at
// any offset), kept by the movie's list for as long as the movie lives, or
// owns a copy on the heap (a picture set by a caller, or read without a
// list). Present and empty is a picture of its own, as a caller may set it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace cat {

class TPictureData {
public:
  TPictureData() noexcept = default;
  TPictureData(std::vector<std::uint8_t> bytes);
  TPictureData(const TPictureData& other);
  TPictureData(TPictureData&& other) noexcept : Bits(std::exchange(other.Bits, 0)) {}
  TPictureData& operator=(const TPictureData& other) { return *this = TPictureData(other); }
  TPictureData& operator=(TPictureData&& other) noexcept {
    std::swap(Bits, other.Bits);
    return *this;
  }
  TPictureData& operator=(std::vector<std::uint8_t> bytes) { return *this = TPictureData(std::move(bytes)); }
  ~TPictureData() { reset(); }

  // A view of the item at `item`, whose size is positive; its bytes must
  // outlive the picture, and copies of the picture own their bytes.
  static TPictureData ViewOfItem(const std::uint8_t* item) {
    TPictureData picture;
    picture.Bits = reinterpret_cast<std::uintptr_t>(item);
    return picture;
  }
  // Whether the picture is the view of the item at `item`.
  bool Views(const std::uint8_t* item) const { return Bits == reinterpret_cast<std::uintptr_t>(item); }

  bool has_value() const { return Bits != 0; }
  explicit operator bool() const { return has_value(); }
  // Of an absent picture, none.
  std::span<const std::uint8_t> View() const;
  const std::uint8_t* data() const { return View().data(); }
  std::size_t size() const { return View().size(); }
  void reset() noexcept;
  // An owned picture of `size` zero bytes in place of this one, for the
  // caller to fill.
  std::span<std::uint8_t> emplace(std::size_t size);

  // Absent equals only absent; present pictures compare their bytes.
  friend bool operator==(const TPictureData& a, const TPictureData& b);

private:
  // Owned copies are marked in the top bit, above every address a process
  // is given, so that neither a view nor its destruction reads the bytes.
  static constexpr std::uintptr_t OwnedBit = std::uintptr_t{1} << 63;
  static_assert(sizeof(std::uintptr_t) == 8, "the owned mark needs 64-bit addresses");

  bool Owned() const { return (Bits & OwnedBit) != 0; }
  std::vector<std::uint8_t>& OwnedBytes() const;

  // Null when absent; else the item's address, or that of the owned bytes'
  // vector with OwnedBit.
  std::uintptr_t Bits = 0;
};

}  // namespace cat
