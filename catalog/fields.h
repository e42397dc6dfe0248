#pragma once
// The standard movie fields by index: their names.

#include <array>
#include <string_view>

namespace cat {

inline constexpr int FieldCount = 32;

extern const std::array<std::string_view, FieldCount> FieldNames;

}  // namespace cat
