#pragma once
// The custom values of movies read from a file held whole in memory, left
// where the file has them: a movie keeps only the address of its values
// block, and these layouts say which place each value of a block fills.
// One layout per file read; a file's layout is found by the address of any
// of its blocks, so that movies of earlier loads of the same definitions
// keep reading theirs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalog/field_types.h"
#include "runtime/locale_settings.h"

namespace cat {

// How every values block of one file is laid out: one value per place, in
// the order the file's definitions came. Its values read as the load keeps
// them (no negative length, nothing normalisation changed).
struct TValueViewLayout {
  std::uintptr_t Begin = 0;  // the file's bytes
  std::uintptr_t End = 0;
  std::vector<int> PlaceOfValue;       // by position in a block
  std::vector<FieldType> TypeOfValue;  // the type each was read as
  std::vector<int> ValueOfPlace;       // by place; -1 where none
  // What normalisation followed when the values were read.
  rt::TFormatSettings Settings;

  // The value `block` holds for `place`; empty when none.
  std::string_view Value(const std::uint8_t* block, int place) const;
  // Every value of `block` as `visit(place, text)`, in the block's order.
  template <typename TVisit>
  void ForEach(const std::uint8_t* block, TVisit visit) const {
    for (const int place : PlaceOfValue) {
      const std::string_view text = Text(block);
      visit(place, text);
      block += 4 + text.size();
    }
  }
  // The bytes `block` takes in the file.
  std::size_t BlockSize(const std::uint8_t* block) const;

private:
  static std::string_view Text(const std::uint8_t* item);
};

class TValueViews {
public:
  // The layout of the values blocks in the `size` bytes at `begin`, whose
  // values fill `places` as read with `types`; null when a place comes
  // twice, as the last of its values that holds one is its value.
  const TValueViewLayout* Add(const std::uint8_t* begin, std::size_t size, const std::vector<int>& places,
                              const std::vector<FieldType>& types);
  // The layout of the file that holds `block`, which Add must have covered.
  const TValueViewLayout& Of(const std::uint8_t* block) const;

private:
  // Oldest first; a range seen again belongs to the newest, the older ones'
  // bytes having been freed before it could be given out again.
  std::vector<std::unique_ptr<TValueViewLayout>> Layouts;
};

}  // namespace cat
