// Picture names and files a catalog may point at, however hostile: each
// movie either gets its picture or loses it with one clear log line, the
// other movies convert, and nothing waits on a device, a pipe or a loop.
// The same catalog goes through vrb-import in the command line's tests.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "conversion/conversion_run.h"
#include "conversion/picture_file.h"
#include "runtime/filenames.h"
#include "support/hostile_pictures.h"
#include "support/movie_bytes.h"
#include "support/target_pictures.h"
#include "support/temp_folder.h"

namespace {

using support::Cover;
using support::ExpectHostileConverted;
using support::PrepareHostileCatalog;
using support::THostileCatalog;
using support::TTempFolder;

TEST(HostilePicture, EachMovieConvertsOrLogsOneLineThroughTheRun) {
  TTempFolder folder;
  const THostileCatalog p = PrepareHostileCatalog(folder);
  std::vector<std::string> lines;
  const conversion::TConversionTotals totals = conversion::RunConversion(
      folder / "source.vrb", folder / "target.vrb", {[&](const std::string& line) { lines.push_back(line); }, {}});
  EXPECT_EQ(p.Lines, lines);
  EXPECT_EQ(static_cast<int>(p.Cases.size()), totals.LinkedPictures);
  EXPECT_EQ(static_cast<int>(p.Lines.size()), totals.Failed);
  ExpectHostileConverted(folder, p.Cases);
}

// Files that change after the catalog was loaded, just before their movie's
// turn (the progress report comes right before each picture is opened).
// What cannot be staged from outside is a file shrinking between the size
// query and the read inside one picture; the reader's own test covers that,
// and the racing test below provokes it.
TEST(HostilePicture, FilesChangingBeforeTheirTurn) {
  struct TChange {
    const char* Name;
    std::function<void(const TTempFolder&)> Change;
    std::vector<std::uint8_t> Stored;  // empty: the picture is lost
    std::string Text;
  };
  const std::vector<std::uint8_t> shorter = {1, 2, 3};
  const std::vector<TChange> changes = {
      {"Removed", [](const TTempFolder& f) { std::filesystem::remove(f / "p1.jpg"); }, {}, "No such file or directory"},
      {"ReplacedByShorter",
       [&](const TTempFolder& f) {
         f.Write("new.jpg", shorter);
         std::filesystem::rename(f / "new.jpg", f / "p2.jpg");
       },
       shorter, ""},
      {"TruncatedToEmpty",
       [](const TTempFolder& f) { std::filesystem::resize_file(f / "p3.jpg", 0); },
       {},
       conversion::PictureFileEmptyText},
      {"LinkRetargeted",
       [&](const TTempFolder& f) {
         f.Write("other.jpg", shorter);
         std::filesystem::remove(f / "p4.jpg");
         std::filesystem::create_symlink("other.jpg", f / "p4.jpg");
       },
       shorter, ""},
      {"ReplacedByFifo",
       [](const TTempFolder& f) {
         std::filesystem::remove(f / "p5.jpg");
         ASSERT_EQ(0, mkfifo((f / "p5.jpg").c_str(), 0600));
       },
       {},
       "Not a regular file"},
      {"Unchanged", [](const TTempFolder&) {}, Cover, ""},
  };
  TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::string name = "p" + std::to_string(i + 1) + ".jpg";
    folder.Write(name, Cover);
    movies.push_back({static_cast<std::int32_t>(i + 1), "L", changes[i].Name, name, {}});
  }
  folder.Write("source.vrb", support::Catalog41(movies));

  std::vector<std::string> lines;
  conversion::TConversionEvents events;
  events.Log = [&](const std::string& line) { lines.push_back(line); };
  events.Progress = [&](int done, int total) {
    if (done < total) changes[static_cast<std::size_t>(done)].Change(folder);
  };
  conversion::RunConversion(folder / "source.vrb", folder / "target.vrb", events);

  std::vector<std::string> expected;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!changes[i].Stored.empty()) continue;
    const std::string name = "p" + std::to_string(i + 1) + ".jpg";
    const std::string text = changes[i].Text == conversion::PictureFileEmptyText
                                 ? changes[i].Text
                                 : "Cannot open file \"" + folder / name + "\". " + changes[i].Text;
    expected.push_back("Movie num=" + std::to_string(i + 1) + ", label=\"L\", title=\"" + changes[i].Name +
                       "\", picture=\"" + name + "\" : " + text);
  }
  EXPECT_EQ(expected, lines);
  support::ExpectTargetPictures(folder / "target.vrb", changes);
}

// A stored picture's size is a signed 32-bit count: 2^31 - 1 bytes is the
// largest picture a catalog holds, and one byte more is refused. Both are
// sparse files; the catalog written holds the larger one for real, in memory
// where the system allows.
TEST(HostilePicture, TheLargestPictureACatalogHoldsIsStoredAndOneByteMoreIsNot) {
  constexpr std::int64_t Largest = 0x7FFFFFFF;
  TTempFolder folder(support::MemoryBackedBase());
  folder.Write("one.jpg", {0xFF});
  for (const auto& [name, size] : {std::pair<const char*, std::int64_t>{"largest.jpg", Largest},
                                   std::pair<const char*, std::int64_t>{"larger.jpg", Largest + 1}}) {
    folder.Write(name, {});
    std::filesystem::resize_file(folder / name, static_cast<std::uintmax_t>(size));
  }
  const auto convert = [&](const std::string& first) {
    folder.Write("source.vrb", support::Catalog41({{1, "", "First", first, {}}, {2, "", "Second", "larger.jpg", {}}}));
    std::vector<std::string> lines;
    const conversion::TConversionTotals totals = conversion::RunConversion(
        folder / "source.vrb", folder / "target.vrb", {[&](const std::string& line) { lines.push_back(line); }, {}});
    EXPECT_EQ(1, totals.Stored);
    const std::vector<std::string> expected = {"Movie num=2, label=\"\", title=\"Second\", picture=\"larger.jpg\" : " +
                                               std::string(conversion::PictureFileTooLargeText)};
    EXPECT_EQ(expected, lines);
    return static_cast<std::int64_t>(std::filesystem::file_size(folder / "target.vrb"));
  };

  const std::int64_t withOneByte = convert("one.jpg");
  const std::int64_t withLargest = convert("largest.jpg");

  // The same catalog but for the picture's bytes.
  EXPECT_EQ(Largest - 1, withLargest - withOneByte);
}

// One file that another thread keeps cutting to half its size and growing
// back while a hundred movies read it. Nothing here can keep that writer
// out (Linux has no deny-write sharing, and a read racing a write may see
// the write midway, zeros included), so what holds is: every movie stores
// between half and all of the file, its unchanging first half intact, or
// loses its picture with a read error line; nothing crashes or waits.
TEST(HostilePicture, AFileShrinkingWhileItIsReadEndsEachMovieCleanly) {
  TTempFolder folder;
  std::vector<std::uint8_t> content(256 * 1024);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  folder.Write("moving.jpg", content);
  constexpr int MovieCount = 100;
  std::vector<support::TMovieFixture> movies;
  for (int i = 0; i < MovieCount; ++i) movies.push_back({i + 1, "L", "T", "moving.jpg", {}});
  folder.Write("source.vrb", support::Catalog41(movies));

  std::atomic<bool> stop{false};
  std::thread shrinker([&] {
    const int handle = open((folder / "moving.jpg").c_str(), O_WRONLY);
    if (handle < 0) return;
    const std::size_t half = content.size() / 2;
    while (!stop.load()) {
      if (ftruncate(handle, static_cast<off_t>(half)) != 0) break;
      if (pwrite(handle, content.data() + half, content.size() - half, static_cast<off_t>(half)) < 0) break;
    }
    close(handle);
  });
  std::vector<std::string> lines;
  conversion::TConversionTotals totals;
  try {
    totals = conversion::RunConversion(folder / "source.vrb", folder / "target.vrb",
                                       {[&](const std::string& line) { lines.push_back(line); }, {}});
  } catch (...) {
    stop = true;
    shrinker.join();
    throw;
  }
  stop = true;
  shrinker.join();

  for (const std::string& line : lines) {
    const std::string ending = std::string(" : ") + rt::StreamReadErrorText;
    EXPECT_TRUE(line.size() > ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
        << line;
  }
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(MovieCount, target->Count());
  int stored = 0;
  for (int i = 0; i < MovieCount; ++i) {
    const cat::TMovie& movie = *target->Items(i);
    if (!movie.PictureData) continue;
    ++stored;
    const std::span<const std::uint8_t> bytes = movie.PictureData.View();
    const std::size_t size = bytes.size();
    ASSERT_TRUE(size >= content.size() / 2 && size <= content.size()) << "movie " << i << ": " << size;
    const auto half = static_cast<std::ptrdiff_t>(content.size() / 2);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + half, content.begin())) << "movie " << i;
    for (std::size_t at = content.size() / 2; at < size; ++at) {
      const std::uint8_t got = bytes[at];
      ASSERT_TRUE(got == content[at] || got == 0) << "movie " << i << " byte " << at << " is " << int{got};
    }
  }
  std::printf("[ raced   ] %d movies: %d stored, %d lost to a read error\n", MovieCount, stored,
              static_cast<int>(lines.size()));
  EXPECT_EQ(MovieCount, stored + static_cast<int>(lines.size()));
  EXPECT_EQ(totals.Failed, static_cast<int>(lines.size()));
}

}  // namespace
