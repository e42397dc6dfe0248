#pragma once
// Asks the processor ahead of time for the bytes that a walk forward
// through a large buffer will read soon. A walk that reads only where each
// item starts (a text's length, skipping the text) waits for memory at
// almost every item otherwise: strides of varying length defeat the
// processor's own prefetching, and a buffer just read from a file is no
// longer in its caches.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rt {

class TPrefetchCursor {
public:
  // Far enough ahead to hide the memory's latency behind the walk's work,
  // near enough for what was fetched to stay in the caches until it is read.
  static constexpr std::size_t Distance = std::size_t{4} * 1024;

  // Asks for every cache line not asked for yet from `at` up to Distance
  // bytes past it, or up to `end` when that comes first.
  void Ahead(const std::uint8_t* at, const std::uint8_t* end) {
    const std::size_t ahead = std::min(Distance, static_cast<std::size_t>(end - at));
    const std::uint8_t* until = at + ahead;
    // Behind `at`, or further ahead than asked for now: the walk moved to
    // other bytes.
    if (Address(Next) < Address(at) || Address(Next) > Address(until)) Next = at;
    while (Next < until) {
      __builtin_prefetch(Next);
      Next += std::min(LineSize, static_cast<std::size_t>(until - Next));
    }
  }

private:
  static constexpr std::size_t LineSize = 64;
  static std::uintptr_t Address(const std::uint8_t* at) { return reinterpret_cast<std::uintptr_t>(at); }

  const std::uint8_t* Next = nullptr;
};

}  // namespace rt
