/*
 * Reads custom values straight out of a file's bytes, without copying them. A block is a run of
 * items, each a four-byte length and then that many bytes of text, so an item is reached only by
 * stepping over those before it. Add records which place each item fills and must have covered a
 * block before Of can find its layout.
 */
#include "catalog/value_views.h"

#include <algorithm>

#include "runtime/little_endian.h"

namespace cat {

// The view points into the file's bytes and lasts only as long as they do.
std::string_view TValueViewLayout::Text(const std::uint8_t* item) {
  return {reinterpret_cast<const char*>(item + 4), static_cast<std::size_t>(rt::DecodeInt32(item))};
}

std::string_view TValueViewLayout::Value(const std::uint8_t* block, int place) const {
  if (place < 0 || static_cast<std::size_t>(place) >= ValueOfPlace.size()) return {};
  const int index = ValueOfPlace[static_cast<std::size_t>(place)];
  if (index < 0) return {};
  // With places {5, 2}, place 2 has index 1: one item is skipped and the second is returned.
  for (int i = 0; i < index; ++i) block += 4 + Text(block).size();
  return Text(block);
}

std::size_t TValueViewLayout::BlockSize(const std::uint8_t* block) const {
  std::size_t size = 0;
  ForEach(block, [&](int, std::string_view text) { size += 4 + text.size(); });
  return size;
}

const TValueViewLayout* TValueViews::Add(const std::uint8_t* begin, std::size_t size, const std::vector<int>& places,
                                         const std::vector<FieldType>& types) {
  auto layout = std::make_unique<TValueViewLayout>();
  layout->Begin = reinterpret_cast<std::uintptr_t>(begin);
  layout->End = layout->Begin + size;
  layout->PlaceOfValue = places;
  layout->TypeOfValue = types;
  for (std::size_t index = 0; index < places.size(); ++index) {
    const auto place = static_cast<std::size_t>(places[index]);
    if (place >= layout->ValueOfPlace.size()) layout->ValueOfPlace.resize(place + 1, -1);
    // Returns before Layouts is touched, so a refused file leaves the earlier layouts as they
    // were.
    if (layout->ValueOfPlace[place] >= 0) return nullptr;
    layout->ValueOfPlace[place] = static_cast<int>(index);
  }
  layout->Settings = rt::FormatSettings();
  // Layouts of ranges that overlap this one are of freed bytes.
  std::erase_if(Layouts, [&](const std::unique_ptr<TValueViewLayout>& old) {
    return old->Begin < layout->End && layout->Begin < old->End;
  });
  Layouts.push_back(std::move(layout));
  // The layout itself stays put when the vector grows; the pointer holds until a later Add
  // overlaps its range.
  return Layouts.back().get();
}

const TValueViewLayout& TValueViews::Of(const std::uint8_t* block) const {
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const auto found = std::find_if(
      Layouts.rbegin(), Layouts.rend(),
      [&](const std::unique_ptr<TValueViewLayout>& layout) { return layout->Begin <= at && at < layout->End; });
  return **found;
}

}  // namespace cat
