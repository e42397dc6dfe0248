#pragma once
// The catalog file's 32-bit integers: two's complement, least significant
// byte first, whatever the machine's own order. The one coding every reader
// and writer of those integers uses; the caller has checked that four bytes
// are there.

#include <cstdint>

namespace rt {

inline std::int32_t DecodeInt32(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                   std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

inline void EncodeInt32(std::int32_t value, std::uint8_t* bytes) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace rt
