/*
 * Keeps texts of mixed sizes in one arena beside separate copies, and compares the two only once
 * all are in, so damage done by a later text shows.
 */
#include "runtime/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Every text kept stays intact while later ones fill the chunk, start new
// ones or, being large, get chunks of their own.
TEST(TextArena, EveryKeptTextOutlivesTheOnesKeptAfterIt) {
  rt::TTextArena arena;
  const std::size_t sizes[] = {1,
                               15,
                               16,
                               1000,
                               rt::TTextArena::ChunkSize / 4,
                               rt::TTextArena::ChunkSize / 4 + 1,
                               rt::TTextArena::ChunkSize,
                               3 * rt::TTextArena::ChunkSize,
                               7};
  std::vector<std::string> originals;
  std::vector<std::string_view> kept;
  for (int round = 0; round < 40; ++round) {
    for (const std::size_t size : sizes) {
      // The count is taken before the push: text 0 is filled with 'a', text 27 with 'b'.
      originals.push_back(std::string(size, static_cast<char>('a' + originals.size() % 26)));
      originals.back().front() = '<';
      // A one-byte text ends up as ">", since both marks hit the same byte.
      originals.back().back() = '>';
      kept.push_back(arena.Keep(originals.back()));
    }
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(originals[i], kept[i]) << "text " << i;
    // As char pointers, a failure would print them as C strings, running past a view without a
    // terminator.
    ASSERT_NE(static_cast<const void*>(originals[i].data()), static_cast<const void*>(kept[i].data()));
  }
  EXPECT_TRUE(arena.Keep("").empty());
}

}  // namespace
