#pragma once
// A movie's stored picture as bytes that compare and print in a failure:
// none for an absent picture, which tests tell apart with has_value.

#include <cstdint>
#include <vector>

#include "catalog/picture_data.h"

namespace support {

inline std::vector<std::uint8_t> PictureBytes(const cat::TPictureData& picture) {
  return {picture.View().begin(), picture.View().end()};
}

}  // namespace support
