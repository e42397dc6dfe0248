#include "catalog/fields.h"

#include "catalog/record_items.h"

namespace cat {

constexpr std::array<std::string_view, FieldCount> FieldNames = [] {
  std::array<std::string_view, FieldCount> names{};
  for (const TRecordItem* item : ItemsByField) names[static_cast<std::size_t>(item->FieldIndex)] = item->Name;
  return names;
}();

}  // namespace cat
