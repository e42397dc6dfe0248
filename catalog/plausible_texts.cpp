#include "catalog/plausible_texts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "catalog/record_items.h"
#include "catalog/record_layouts.h"
#include "runtime/little_endian.h"

namespace cat {

namespace {

static_assert(std::all_of(RecordItems.begin() + LeadingItems, RecordItems.begin() + PictureItem,
                          [](const TRecordItem& item) { return item.Type == TItemType::Text; }),
              "only texts stand between the leading numbers and the picture");

// Sixteen bytes side by side, as the processor's vector registers hold them.
using TLanes = std::uint8_t __attribute__((vector_size(16)));

// 1 in each lane whose byte is a control byte other than tab, CR and LF.
TLanes ControlLanes(TLanes v) {
  const auto control = (v < 0x20) & (v != '\t') & (v != '\r') & (v != '\n');
  return reinterpret_cast<TLanes>(control) & 1;
}

std::size_t LaneSum(TLanes lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  std::size_t sum = 0;
  for (std::uint64_t half : halves) {
    // Pairs of lanes into 16 bits, then the four sums into the top ones.
    half = (half & 0x00FF00FF00FF00FFu) + ((half >> 8) & 0x00FF00FF00FF00FFu);
    sum += static_cast<std::size_t>((half * 0x0001000100010001u) >> 48);
  }
  return sum;
}

TLanes Load(const std::uint8_t* at) {
  TLanes v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The control bytes other than tab, CR and LF in `size` bytes, none or at
// least sixteen.
std::size_t ControlBytes(const std::uint8_t* bytes, std::size_t size) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i + 16 <= size) {
    // A lane counts up to 255 before it is summed.
    TLanes lanes{};
    for (int n = 0; n < 255 && i + 16 <= size; ++n, i += 16) lanes += ControlLanes(Load(bytes + i));
    count += LaneSum(lanes);
  }
  if (i < size) {
    // The last sixteen bytes, without those counted already.
    constexpr TLanes Index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const auto uncounted = Index >= static_cast<std::uint8_t>(16 - (size - i));
    count += LaneSum(ControlLanes(Load(bytes + size - 16)) & reinterpret_cast<TLanes>(uncounted));
  }
  return count;
}

// The same for the four bytes of a text's length, all at once: the top bit
// of each byte marks it below 0x20, or equal to one of the three allowed.
std::size_t ControlBytes(std::uint32_t length) {
  constexpr std::uint32_t Ones = 0x01010101u, Tops = 0x80808080u, Lows = 0x7F7F7F7Fu;
  const auto below = [](std::uint32_t x, std::uint32_t limit) {
    return ~(((x & Lows) + (0x80 - limit) * Ones) | x) & Tops;
  };
  const auto equal = [&](std::uint32_t x, std::uint32_t c) { return below(x ^ (c * Ones), 1); };
  const std::uint32_t control =
      below(length, 0x20) & ~(equal(length, '\t') | equal(length, '\r') | equal(length, '\n'));
  return ((control >> 7) * Ones) >> 24;
}

// Texts and their lengths lie side by side: every control byte among them
// that no length holds is a text's.
template <CatalogVersion V>
bool PlausibleTextsOf(std::span<const std::uint8_t> record) {
  constexpr std::size_t first = LeadingOffset(LeadingItems, V);
  constexpr std::size_t texts = [] {
    std::size_t count = 0;
    for (std::size_t i = LeadingItems; i < PictureItem; ++i) count += InRecord(RecordItems[i], V) ? 1 : 0;
    return count;
  }();
  // Their lengths alone fill sixteen bytes, or there are none.
  static_assert(texts == 0 || texts * 4 >= 16);
  if (record.size() < first) return false;
  std::size_t at = first;
  std::size_t inLengths = 0;
  const bool fits = EveryItem<LeadingItems, PictureItem>([&](auto i) {
    if constexpr (!InRecord(RecordItems[i()], V)) {
      return true;
    } else {
      if (record.size() - at < 4) return false;
      const std::int32_t length = rt::DecodeInt32(record.data() + at);
      inLengths += ControlBytes(static_cast<std::uint32_t>(length));
      at += 4;
      if (length <= 0) return true;
      if (record.size() - at < static_cast<std::size_t>(length)) return false;
      at += static_cast<std::size_t>(length);
      return true;
    }
  });
  if (!fits) return false;
  return ControlBytes(record.data() + first, at - first) == inLengths;
}

}  // namespace

bool PlausibleTexts(std::span<const std::uint8_t> record, CatalogVersion version) {
  return InLayoutOf(version, [&](auto v) { return PlausibleTextsOf<v()>(record); });
}

}  // namespace cat
