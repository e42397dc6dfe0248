// Pictures under a low limit on open files, through vrb-import run as a
// child: reading ahead stops at the first open that finds no descriptor
// left instead of trying every picture after it, and every picture still
// converts (a preloaded library records the opens that failed); a picture
// whose own open finds none keeps its link.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/movie_bytes.h"
#include "support/page_cache.h"
#include "support/temp_folder.h"

namespace {

TEST(DescriptorLimit, ReadingAheadGivesUpAtTheFirstOpenThatFindsNoDescriptor) {
  constexpr int Pictures = 200;
  support::TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  for (int i = 0; i < Pictures; ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    folder.Write(name, testbytes::VariedBytes(8192, static_cast<std::uint8_t>(i)));
    movies.push_back({i + 1, "L", "T", name, {}});
  }
  folder.Write("films.vrb", support::Catalog41(movies));
  // Pictures that must be read from the disk are read ahead.
  for (int i = 0; i < Pictures; ++i) {
    if (!support::EvictFromPageCache(folder / ("p" + std::to_string(i) + ".jpg"))) {
      GTEST_SKIP() << "this file system keeps the pictures in memory";
    }
  }
  const std::string log = folder.Path() + ".opens";
  const support::TProcessResult result = support::RunProgram(
      "/usr/bin/prlimit",
      {"--nofile=24", "/usr/bin/env", "LD_PRELOAD=" SAVE_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0",
       "OPEN_FAILURE_LOG=" + log, VRB_IMPORT_PATH, "films.vrb", "t.vrb"},
      folder.Path(), std::chrono::seconds(60));
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(0, result.ExitCode) << result.Out << result.Err;
  EXPECT_EQ("Conversion finished successfully\n", result.Out);
  const std::string failed = support::FileExists(log) ? support::ReadText(log) : "(no log)";
  std::filesystem::remove(log);
  std::size_t lines = 0;
  for (const char c : failed) lines += c == '\n' ? 1 : 0;
  // The limit bites once, ahead of the pictures' turns; never once per
  // picture left.
  EXPECT_EQ(1u, lines) << failed;
}

// So few descriptors that a picture's own open fails: the process, not the
// picture, is short of something, and the picture keeps its link. Tried
// with every limit from the one that lets the run start, so that some
// limit leaves room for the save but none for the pictures.
TEST(DescriptorLimit, APictureThatFindsNoDescriptorKeepsItsLink) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the undefined-behaviour checker needs descriptors of its own to check a call";
#endif
  support::TTempFolder folder;
  folder.Write("a.jpg", testbytes::VariedBytes(3000, 1));
  const std::vector<std::uint8_t> films = support::Catalog41({{1, "A", "T", "a.jpg", {}}});
  folder.Write("films.vrb", films);
  const std::string line = "Movie num=1, label=\"A\", title=\"T\", picture=\"a.jpg\" : Cannot open file \"" +
                           folder / "a.jpg" + "\". Too many open files; the link is kept\n";
  int limitsThatBit = 0;
  for (int limit = 3; limit <= 40; ++limit) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    std::filesystem::remove(folder / "t.vrb");
    const support::TProcessResult result = support::RunProgram(
        "/usr/bin/prlimit", {"--nofile=" + std::to_string(limit), VRB_IMPORT_PATH, "films.vrb", "t.vrb"},
        folder.Path());
    ASSERT_FALSE(result.TimedOut);
    if (result.ExitCode != 4) continue;  // no room for the save, or room for everything
    ++limitsThatBit;
    EXPECT_EQ(line + "Conversion finished successfully\n", result.Out);
    EXPECT_TRUE(films == support::ReadFile(folder / "t.vrb")) << "the link was not kept";
  }
  EXPECT_GT(limitsThatBit, 0) << "no limit left the pictures without a descriptor";
}

}  // namespace
