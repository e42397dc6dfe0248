/*
 * Builds the name table at compile time, taking each name from the record item ItemOfField gives.
 */
#include "catalog/fields.h"

#include "catalog/record_items.h"

namespace cat {

constexpr std::array<std::string_view, FieldCount> FieldNames = [] {
  std::array<std::string_view, FieldCount> names{};
  for (std::size_t index = 0; index < names.size(); ++index) names[index] = RecordItems[ItemOfField[index]].Name;
  return names;
}();

}  // namespace cat
