// Pictures that come from the disk are opened and read ahead of their turn
// by a pool of readers, within a bounded window, and none of it shows: a
// file changed after it was opened ahead and before its turn is taken as it
// is at its turn, and a run that ends early leaves no reader behind.

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "conversion/conversion_run.h"
#include "conversion/picture_file.h"
#include "conversion/picture_read_ahead.h"
#include "support/forked_child.h"
#include "support/movie_bytes.h"
#include "support/named_threads.h"
#include "support/page_cache.h"
#include "support/target_pictures.h"
#include "support/temp_folder.h"

namespace {

using support::TTempFolder;

std::ptrdiff_t OpenHandles() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

// The first pictures come from the disk, so the others are opened ahead
// before any of them is changed.
TEST(PictureReadAhead, PicturesChangedAfterTheyWereOpenedAheadAreTakenAsTheyAreAtTheirTurn) {
  const std::vector<std::uint8_t> cover = testbytes::VariedBytes(20 * 1024, 1);
  const std::vector<std::uint8_t> other = testbytes::VariedBytes(3000, 2);
  struct TChange {
    const char* Name;
    std::function<void(const TTempFolder&, const std::string& name)> Change;
    std::vector<std::uint8_t> Stored;  // empty: the picture is lost
    std::string Failure;               // "%F": the picture's full path
  };
  const std::vector<TChange> changes = {
      {"FromTheDisk1", [](const TTempFolder&, const std::string&) {}, cover, ""},
      {"FromTheDisk2", [](const TTempFolder&, const std::string&) {}, cover, ""},
      {"FromTheDisk3", [](const TTempFolder&, const std::string&) {}, cover, ""},
      {"FromTheDisk4", [](const TTempFolder&, const std::string&) {}, cover, ""},
      {"Removed",
       [](const TTempFolder& f, const std::string& name) { std::filesystem::remove(f / name); },
       {},
       "Cannot open file \"%F\". No such file or directory"},
      {"ReplacedByAnother",
       [&](const TTempFolder& f, const std::string& name) {
         f.Write("new.jpg", other);
         std::filesystem::rename(f / "new.jpg", f / name);
       },
       other, ""},
      {"CutToNothing",
       [](const TTempFolder& f, const std::string& name) { std::filesystem::resize_file(f / name, 0); },
       {},
       conversion::PictureFileEmptyText},
      {"RewrittenInPlace", [&](const TTempFolder& f, const std::string& name) { f.Write(name, other); }, other, ""},
      {"Unchanged", [](const TTempFolder&, const std::string&) {}, cover, ""},
  };
  TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::string name = "p" + std::to_string(i + 1) + ".jpg";
    folder.Write(name, cover);
    movies.push_back({static_cast<std::int32_t>(i + 1), "L", changes[i].Name, name, {}});
  }
  folder.Write("source.vrb", support::Catalog41(movies));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!support::EvictFromPageCache(folder / ("p" + std::to_string(i + 1) + ".jpg"))) {
      GTEST_SKIP() << "this file system keeps the pictures in memory";
    }
  }

  const std::ptrdiff_t handlesBefore = OpenHandles();
  std::ptrdiff_t handlesAtFirstTurnAhead = 0;
  std::vector<std::string> lines;
  conversion::TConversionEvents events;
  events.Log = [&](const std::string& line) { lines.push_back(line); };
  events.Progress = [&](int done, int total) {
    if (done == total) return;
    if (done == conversion::TPictureReadAhead::WaitsBeforeReadingAhead) handlesAtFirstTurnAhead = OpenHandles();
    changes[static_cast<std::size_t>(done)].Change(folder, "p" + std::to_string(done + 1) + ".jpg");
  };
  conversion::RunConversion(folder / "source.vrb", folder / "target.vrb", events);
  // The target being written is one of them.
  EXPECT_GT(handlesAtFirstTurnAhead, handlesBefore + 1) << "nothing was opened ahead";

  std::vector<std::string> expected;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!changes[i].Stored.empty()) continue;
    const std::string name = "p" + std::to_string(i + 1) + ".jpg";
    std::string failure = changes[i].Failure;
    if (const std::size_t at = failure.find("%F"); at != std::string::npos) failure.replace(at, 2, folder / name);
    expected.push_back("Movie num=" + std::to_string(i + 1) + ", label=\"L\", title=\"" + changes[i].Name +
                       "\", picture=\"" + name + "\" : " + failure);
  }
  EXPECT_EQ(expected, lines);
  support::ExpectTargetPictures(folder / "target.vrb", changes);
  EXPECT_EQ(handlesBefore, OpenHandles());
}

// However many and however large the pictures, the window holds so many
// files and asks for so many bytes at most.
TEST(PictureReadAhead, OpensAheadNoMoreThanItsWindow) {
  struct TCase {
    const char* Name;
    std::size_t Pictures;
    std::uintmax_t Size;
    std::ptrdiff_t MostAhead;
  };
  constexpr std::uintmax_t MiB = 1 << 20;
  const TCase cases[] = {
      {"ManySmall", 200, 4096, conversion::TPictureReadAhead::MaxFilesAhead},
      {"FewerThanTheWindow", 10, 4096, 9},
      // 64 MiB ask for three whole pictures and part of a fourth.
      {"Large", 20, 20 * MiB, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.Pictures; ++i) {
      paths.push_back(folder / ("p" + std::to_string(i) + ".jpg"));
      folder.Write("p" + std::to_string(i) + ".jpg", {1});
      std::filesystem::resize_file(paths.back(), c.Size);
    }
    const std::ptrdiff_t handlesBefore = OpenHandles();
    conversion::TPictureReadAhead readAhead(paths);
    for (std::size_t i = 0; i < c.Pictures; ++i) {
      const conversion::TPictureFile file = readAhead.Open(paths[i]);
      EXPECT_EQ(c.Size, file.Size());
      for (int wait = 0; i == 0 && wait < conversion::TPictureReadAhead::WaitsBeforeReadingAhead; ++wait) {
        readAhead.PictureRead(true);
      }
      // This picture's own handle is the one more.
      const std::ptrdiff_t ahead = OpenHandles() - handlesBefore - 1;
      ASSERT_LE(ahead, c.MostAhead) << "at picture " << i;
      if (i == 0) {
        EXPECT_EQ(ahead, c.MostAhead);
      }
    }
  }
}

// Reading ahead never takes the descriptors that a picture's own turn and
// the save need: under a low limit on open files, every picture converts,
// and the one that is no file fails for that reason, not for the lack of a
// descriptor.
TEST(PictureReadAhead, LeavesDescriptorsForEverythingElse) {
  constexpr int Pictures = 100;
  constexpr int Fifo = 50;
  TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  for (int i = 0; i < Pictures; ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    if (i == Fifo) {
      ASSERT_EQ(0, mkfifo((folder / name).c_str(), 0600));
    } else {
      folder.Write(name, testbytes::VariedBytes(8192, static_cast<std::uint8_t>(i)));
    }
    movies.push_back({i + 1, "L", "T", name, {}});
  }
  folder.Write("source.vrb", support::Catalog41(movies));
  for (int i = 0; i < Pictures; ++i) {
    if (i != Fifo && !support::EvictFromPageCache(folder / ("p" + std::to_string(i) + ".jpg"))) {
      GTEST_SKIP() << "this file system keeps the pictures in memory";
    }
  }
  const std::string report = support::InChild([&] {
    // Room for the run itself, far less than the window would take.
    const auto limit = static_cast<rlim_t>(OpenHandles() + 16);
    const rlimit files{limit, limit};
    if (setrlimit(RLIMIT_NOFILE, &files) != 0) return std::string("(setrlimit failed)");
    std::string lines;
    const conversion::TConversionTotals totals = conversion::RunConversion(
        folder / "source.vrb", folder / "target.vrb", {[&](const std::string& line) { lines += line + "\n"; }, {}});
    return std::to_string(totals.Stored) + " stored\n" + lines;
  });
  EXPECT_EQ(std::to_string(Pictures - 1) + " stored\nMovie num=" + std::to_string(Fifo + 1) +
                ", label=\"L\", title=\"T\", picture=\"p" + std::to_string(Fifo) + ".jpg\" : Cannot open file \"" +
                folder / ("p" + std::to_string(Fifo) + ".jpg") + "\". Not a regular file\n",
            report);
}

// A run that ends early while pictures are being read ahead, by a stop or
// by a failure thrown from its own events, leaves no reader thread, no
// handle and no temporary file behind, and the old target as it was.
TEST(PictureReadAhead, ARunEndedWhileReadingAheadLeavesNoThreadHandleOrTemporary) {
  constexpr int Pictures = 200;
  constexpr int EndAt = 20;  // well after reading ahead began
  TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  for (int i = 0; i < Pictures; ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    // Every tenth missing, so that there are failure lines to throw from.
    if (i % 10 != 9) folder.Write(name, testbytes::VariedBytes(256 * 1024, static_cast<std::uint8_t>(i)));
    movies.push_back({i + 1, "L", "T", name, {}});
  }
  folder.Write("source.vrb", support::Catalog41(movies));
  const std::vector<std::uint8_t> oldTarget = {'o', 'l', 'd'};
  folder.Write("target.vrb", oldTarget);
  const std::vector<std::string> entriesBefore = folder.Entries();

  struct TEnd {
    const char* Name;
    bool ByStop;  // else the log throws at the failure line after EndAt
  };
  for (const TEnd end : {TEnd{"Stop", true}, TEnd{"LogThrows", false}}) {
    SCOPED_TRACE(end.Name);
    for (int i = 0; i < Pictures; ++i) {
      if (i % 10 != 9 && !support::EvictFromPageCache(folder / ("p" + std::to_string(i) + ".jpg"))) {
        GTEST_SKIP() << "this file system keeps the pictures in memory";
      }
    }
    const std::ptrdiff_t handlesBefore = OpenHandles();
    int mostReaders = 0;
    int turn = 0;
    conversion::TConversionEvents events;
    events.Progress = [&](int done, int) {
      turn = done;
      mostReaders = std::max(mostReaders, support::ThreadsNamed(conversion::TPictureReadAhead::ReaderThreadName));
    };
    events.Log = [&](const std::string&) {
      if (!end.ByStop && turn >= EndAt) throw std::runtime_error("log full");
    };
    events.StopRequested = [&] { return end.ByStop && turn >= EndAt; };
    bool ended = false;
    try {
      conversion::RunConversion(folder / "source.vrb", folder / "target.vrb", events);
    } catch (const conversion::EConversionStopped&) {
      ended = end.ByStop;
    } catch (const std::runtime_error&) {
      ended = !end.ByStop;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(conversion::TPictureReadAhead::ReaderThreads, mostReaders);
    EXPECT_EQ(0, support::ThreadsNamedOnceGone(conversion::TPictureReadAhead::ReaderThreadName));
    EXPECT_EQ(handlesBefore, OpenHandles());
    EXPECT_EQ(entriesBefore, folder.Entries());
    EXPECT_TRUE(oldTarget == support::ReadFile(folder / "target.vrb"));
  }
}

}  // namespace
