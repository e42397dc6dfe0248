#include "runtime/chunks_ahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/text_arena.h"
#include "support/named_threads.h"

namespace {

// The pages of [`begin`, `begin` + `size`) that are not in memory.
std::size_t PagesMissing(const char* begin, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) / page * page;
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(begin) + size;
  std::vector<unsigned char> resident((end - first + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) return resident.size();
  std::size_t missing = 0;
  for (const unsigned char flags : resident) missing += (flags & 1) == 0 ? 1 : 0;
  return missing;
}

TEST(ChunksAhead, AreInMemoryBeforeTheyAreTaken) {
  rt::TTextArena arena;
  rt::TChunksAhead ahead(arena);
  std::vector<std::unique_ptr<char[]>> taken;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("chunk " + std::to_string(i));
    taken.push_back(ahead.Take());
    ASSERT_NE(nullptr, taken.back());
    EXPECT_EQ(0U, PagesMissing(taken.back().get(), rt::TChunksAhead::ChunkSize));
  }
}

// What an arena places stays intact across the chunks made ahead, and the
// arena goes on with chunks of its own once they end; so does their thread.
TEST(ChunksAhead, FeedAnArenaWhileTheyLiveAndThenLeaveIt) {
  ASSERT_EQ(0, support::ThreadsNamedOnceGone(rt::TChunksAhead::ThreadName));
  rt::TTextArena arena;
  std::vector<std::string> originals;
  std::vector<std::string_view> kept;
  const auto keepSome = [&](int count) {
    for (int i = 0; i < count; ++i) {
      // Sizes up to what still goes into a shared chunk, and one past it.
      const std::size_t size = 1 + (originals.size() * 7919) % (rt::TTextArena::ChunkSize / 4 + 1);
      originals.push_back(std::string(size, static_cast<char>('a' + originals.size() % 26)));
      originals.back().back() = '>';
      kept.push_back(arena.Keep(originals.back()));
    }
  };
  {
    const rt::TChunksAhead ahead(arena);
    EXPECT_EQ(1, support::ThreadsNamed(rt::TChunksAhead::ThreadName));
    keepSome(200);
  }
  EXPECT_EQ(0, support::ThreadsNamedOnceGone(rt::TChunksAhead::ThreadName));
  keepSome(200);
  for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(originals[i], kept[i]) << "text " << i;
}

}  // namespace
