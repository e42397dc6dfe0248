#pragma once
// The standard movie fields: their count and their names by index, the
// vocabulary every catalog shares, as record_items.h lists them. How a
// movie's text is read and set by that index is in movie_fields.cpp; the fields a catalog defines itself
// are custom fields (custom_fields.h), whose types are in field_types.h.

#include <array>
#include <string_view>

namespace cat {

inline constexpr int FieldCount = 32;

extern const std::array<std::string_view, FieldCount> FieldNames;

}  // namespace cat
