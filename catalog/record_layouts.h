#pragma once
// The record's layout in each catalog version, derived from RecordItems at
// compile time, so that reading and comparing a record walk the table as
// an unrolled sequence of items for the version at hand instead of testing
// every item's type and version at run time.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "catalog/record_items.h"
#include "catalog/signatures.h"

namespace cat {

namespace record_layouts {
constexpr std::size_t VersionSlots = RecordItems.size() + 2;

constexpr std::array<CatalogVersion, VersionSlots> SortedVersions() {
  std::array<CatalogVersion, VersionSlots> versions{};
  std::size_t n = 0;
  // Below every item's first version a record has no items at all.
  versions[n++] = std::numeric_limits<CatalogVersion>::min();
  versions[n++] = FirstVersionWithRatingTenths;
  for (const TRecordItem& item : RecordItems) versions[n++] = item.FirstVersion;
  std::sort(versions.begin(), versions.end());
  return versions;
}

constexpr std::size_t DistinctVersions() {
  std::array<CatalogVersion, VersionSlots> versions = SortedVersions();
  return static_cast<std::size_t>(std::unique(versions.begin(), versions.end()) - versions.begin());
}
}  // namespace record_layouts

// The versions from which a record reads differently: where an item comes
// in and where ratings turn to tenths, in ascending order. Every version
// reads as the last of them at or below it.
inline constexpr std::array<CatalogVersion, record_layouts::DistinctVersions()> LayoutVersions = [] {
  std::array<CatalogVersion, record_layouts::DistinctVersions()> distinct{};
  const std::array<CatalogVersion, record_layouts::VersionSlots> versions = record_layouts::SortedVersions();
  std::unique_copy(versions.begin(), versions.end(), distinct.begin());
  return distinct;
}();

// Which of LayoutVersions `version` reads as.
inline constexpr std::size_t LayoutIndexOf(CatalogVersion version) {
  std::size_t index = 0;
  for (std::size_t i = 1; i < LayoutVersions.size(); ++i) {
    if (version >= LayoutVersions[i]) index = i;
  }
  return index;
}

namespace record_layouts {
template <typename TVisit, std::size_t... I>
decltype(auto) VisitLayout(std::size_t index, TVisit& visit, std::index_sequence<I...>) {
  using TResult = decltype(visit(std::integral_constant<CatalogVersion, LayoutVersions[0]>{}));
  if constexpr (std::is_void_v<TResult>) {
    static_cast<void>(
        ((index == I ? (visit(std::integral_constant<CatalogVersion, LayoutVersions[I]>{}), true) : false) || ...));
  } else {
    TResult result{};
    static_cast<void>(
        ((index == I ? (result = visit(std::integral_constant<CatalogVersion, LayoutVersions[I]>{}), true) : false) ||
         ...));
    return result;
  }
}

template <std::size_t First, typename TVisit, std::size_t... I>
void VisitItems(TVisit& visit, std::index_sequence<I...>) {
  (visit(std::integral_constant<std::size_t, First + I>{}), ...);
}

template <std::size_t First, typename TTest, std::size_t... I>
bool TestItems(TTest& test, std::index_sequence<I...>) {
  return (test(std::integral_constant<std::size_t, First + I>{}) && ...);
}
}  // namespace record_layouts

// Calls `visit` with the layout version that `version` reads as, given as
// a std::integral_constant, and returns what it returns.
template <typename TVisit>
decltype(auto) InLayoutOf(CatalogVersion version, TVisit visit) {
  return record_layouts::VisitLayout(LayoutIndexOf(version), visit, std::make_index_sequence<LayoutVersions.size()>{});
}

// Calls `visit` with the index of each item of RecordItems from `First`
// up to `Last`, in order, as a std::integral_constant.
template <std::size_t First, std::size_t Last, typename TVisit>
void ForEachItem(TVisit visit) {
  record_layouts::VisitItems<First>(visit, std::make_index_sequence<Last - First>{});
}

// Whether `test` holds for the index of each item from `First` up to
// `Last`, tried in order up to the first for which it does not.
template <std::size_t First, std::size_t Last, typename TTest>
bool EveryItem(TTest test) {
  return record_layouts::TestItems<First>(test, std::make_index_sequence<Last - First>{});
}

// Whether versions `a` and `b` have the same items, in the same places.
inline constexpr bool SameItems(CatalogVersion a, CatalogVersion b) {
  for (const TRecordItem& item : RecordItems) {
    if (InRecord(item, a) != InRecord(item, b)) return false;
  }
  return true;
}

// The numbers and the flag that open every record, before its first item
// of variable size.
inline constexpr std::size_t LeadingItems = [] {
  std::size_t count = 0;
  while (count < RecordItems.size() &&
         (RecordItems[count].Type == TItemType::Integer || RecordItems[count].Type == TItemType::Flag)) {
    ++count;
  }
  return count;
}();

// Where the stored picture's item stands: a write puts the bytes before
// it and after it apart, with the picture's bytes between.
inline constexpr std::size_t PictureItem =
    static_cast<std::size_t>(std::find_if(RecordItems.begin(), RecordItems.end(),
                                          [](const TRecordItem& item) { return item.Type == TItemType::Picture; }) -
                             RecordItems.begin());
static_assert(PictureItem < RecordItems.size(), "the record has a picture item");

inline constexpr std::size_t FixedItemSize(const TRecordItem& item) { return item.Type == TItemType::Flag ? 1 : 4; }

// Where, in a record of `version`, leading item `index` starts; with
// `index` LeadingItems, the size of them all.
inline constexpr std::size_t LeadingOffset(std::size_t index, CatalogVersion version) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < index; ++i) {
    if (InRecord(RecordItems[i], version)) offset += FixedItemSize(RecordItems[i]);
  }
  return offset;
}

}  // namespace cat
