#pragma once
// Lays out catalog bytes by hand, field by field, independently of the
// writer under test, so that a writer bug cannot hide a reader bug.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testbytes {

class TBytes {
public:
  TBytes& Int32(std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) Data.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  TBytes& Byte(std::uint8_t value) {
    Data.push_back(value);
    return *this;
  }
  // int32 length, then the bytes, no terminator.
  TBytes& Str(std::string_view text) {
    Int32(static_cast<std::int32_t>(text.size()));
    return Raw(text);
  }
  TBytes& Raw(std::string_view text) {
    Data.insert(Data.end(), text.begin(), text.end());
    return *this;
  }
  TBytes& Raw(const std::vector<std::uint8_t>& bytes) {
    Data.insert(Data.end(), bytes.begin(), bytes.end());
    return *this;
  }
  TBytes& Append(const TBytes& other) { return Raw(other.Data); }

  std::size_t Size() const { return Data.size(); }
  std::vector<std::uint8_t> Data;
};

// The 65-byte signatures: space, tag, space, product, space, version text,
// three spaces, 30-byte credit.
inline std::string Signature(std::string_view tag) {
  const std::string product = " Vornique Reelbook ";
  if (tag == "VRB_4.1") return " VRB_4.1" + product + "4.1.x   " + "Images import, catalog 4.x    ";
  if (tag == "VRB_4.0") return " VRB_4.0" + product + "4.0.x   " + "Images import, catalog 4.x    ";
  if (tag == "VRB_3.5") return " VRB_3.5" + product + "3.5.x   " + "Images import, catalog 3.5    ";
  if (tag == "VRB_3.3") return " VRB_3.3" + product + "3.3.x   " + "Images import, catalog 3.x    ";
  return " VRB_3.1" + product + "3.1.x   " + "Images import, catalog 3.x    ";
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Picture bytes that differ from byte to byte and, by `seed`, from one
// picture to another, so that bytes of the wrong picture or offset show.
inline std::vector<std::uint8_t> VariedBytes(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 509 + seed);
  return bytes;
}

}  // namespace testbytes
