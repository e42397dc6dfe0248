#pragma once
// The standard movie fields by index: their names and how their text is read.

#include <array>
#include <string_view>

#include "catalog/interfaces.h"

namespace cat {

inline constexpr int FieldCount = 32;

extern const std::array<std::string_view, FieldCount> FieldNames;

enum class TFieldKind {
  Text,             // the member's text as it is
  OptionalInteger,  // a whole number in which -1 means none
  Special,          // Number, Checked, Date, Rating, ColorTag: each its own rule
  None,             // FormattedTitle and indexes above 31: no member
};

TFieldKind FieldKindOf(TFieldIndex fieldIndex);

}  // namespace cat
