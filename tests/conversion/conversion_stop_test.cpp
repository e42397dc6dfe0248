// A run asked to stop: wherever the request comes, the target keeps its old
// bytes, no temporary file is left beside it, and the run ends with the
// stop's message, having logged only the pictures tried before it.

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::Catalog41;
using support::TTempFolder;

const std::vector<std::uint8_t> OldTarget = {'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'};

std::set<std::string> FolderEntries(const TTempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct TStoppedRun {
  bool Stopped = false;
  std::string Message;
  std::vector<std::string> Lines;
};

// Runs with a request to stop that turns true at ask number `stopAt`
// (0-based); counts the asks in `asked`.
TStoppedRun RunStoppingAt(const TTempFolder& folder, int stopAt, int& asked) {
  TStoppedRun run;
  conversion::TConversionEvents events;
  events.Log = [&](const std::string& line) { run.Lines.push_back(line); };
  asked = 0;
  events.StopRequested = [&] { return asked++ >= stopAt; };
  try {
    conversion::RunConversion(folder / "source.vrb", folder / "target.vrb", events);
  } catch (const conversion::EConversionStopped& e) {
    run.Stopped = true;
    run.Message = e.Message;
  }
  return run;
}

// Every point at which the run asks, from just after the load to just before
// the rename, tried in turn until a request comes too late to be asked.
void ExpectEveryStopLeavesTheTarget(const TTempFolder& folder, int minimumAsks) {
  const std::set<std::string> before = FolderEntries(folder);
  chmod((folder / "target.vrb").c_str(), 0640);
  int stopAt = 0;
  for (;; ++stopAt) {
    SCOPED_TRACE("stop at ask " + std::to_string(stopAt));
    int asked = 0;
    const TStoppedRun run = RunStoppingAt(folder, stopAt, asked);
    if (!run.Stopped) break;
    EXPECT_EQ(stopAt + 1, asked) << "the run went on after a stop";
    EXPECT_EQ("Conversion stopped; " + folder / "target.vrb was not changed", run.Message);
    EXPECT_EQ(OldTarget, support::ReadFile(folder / "target.vrb"));
    struct stat info {};
    ASSERT_EQ(0, stat((folder / "target.vrb").c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(before, FolderEntries(folder));
    ASSERT_LT(stopAt, 10000) << "the run never finished";
  }
  EXPECT_GE(stopAt, minimumAsks);
  // The first request that came too late: the run completed and replaced it.
  EXPECT_NE(OldTarget, support::ReadFile(folder / "target.vrb"));
}

TEST(ConversionStop, BetweenPicturesLeavesTheTargetAndLogsOnlyWhatWasTried) {
  TTempFolder folder;
  folder.Write("one.jpg", {'J', 'P', 'G', 1});
  folder.Write("three.jpg", {'J', 'P', 'G', 3});
  folder.Write("source.vrb", Catalog41({
                                 {1, "", "One", "one.jpg", {}},
                                 {2, "", "Two", "two.jpg", {}},  // missing: logged
                                 {3, "", "Three", "three.jpg", {}},
                             }));
  folder.Write("target.vrb", OldTarget);

  // After the load, after the pictures are found, after each of the three
  // movies, and before the rename.
  ExpectEveryStopLeavesTheTarget(folder, 6);

  // Stopped after movie 1: movie 2's picture was never tried.
  int asked = 0;
  folder.Write("target.vrb", OldTarget);
  EXPECT_TRUE(RunStoppingAt(folder, 2, asked).Lines.empty());
  const TStoppedRun afterTwo = RunStoppingAt(folder, 3, asked);
  ASSERT_EQ(1u, afterTwo.Lines.size());
  EXPECT_NE(std::string::npos, afterTwo.Lines[0].find("picture=\"two.jpg\""));
}

// Movies without pictures are asked about too, so that a large catalog stops
// promptly however few pictures it links.
TEST(ConversionStop, BetweenRecordsOfACatalogWithoutPictures) {
  TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  for (int i = 1; i <= 50; ++i) movies.push_back({i, "", "Movie " + std::to_string(i), "", {}});
  folder.Write("source.vrb", Catalog41(movies));
  folder.Write("target.vrb", OldTarget);

  ExpectEveryStopLeavesTheTarget(folder, 50);
}

TEST(ConversionStop, EmptyCatalogStopsBeforeTheRename) {
  TTempFolder folder;
  folder.Write("source.vrb", Catalog41({}));
  folder.Write("target.vrb", OldTarget);

  // After the load, after the pictures are found, and before the rename.
  ExpectEveryStopLeavesTheTarget(folder, 3);
}

TEST(ConversionStop, SourceThatIsTheTargetKeepsItsBytes) {
  TTempFolder folder;
  folder.Write("cover.jpg", {'J', 'P', 'G'});
  const std::vector<std::uint8_t> catalog = Catalog41({{1, "", "", "cover.jpg", {}}});
  folder.Write("catalog.vrb", catalog);
  conversion::TConversionEvents events;
  int asked = 0;
  events.StopRequested = [&] { return ++asked == 3; };  // after the one record

  EXPECT_THROW(conversion::RunConversion(folder / "catalog.vrb", folder / "catalog.vrb", events),
               conversion::EConversionStopped);

  EXPECT_EQ(catalog, support::ReadFile(folder / "catalog.vrb"));
  EXPECT_EQ((std::set<std::string>{"catalog.vrb", "cover.jpg"}), FolderEntries(folder));
}

TEST(ConversionStoppedText, NamesTheTargetAsGiven) {
  EXPECT_EQ("Conversion stopped; /data/my films.vrb was not changed",
            conversion::ConversionStoppedText("/data/my films.vrb"));
  EXPECT_EQ("Conversion stopped; out.vrb was not changed", conversion::ConversionStoppedText("out.vrb"));
  EXPECT_EQ("Conversion stopped; out.vrb was not created", conversion::ConversionStoppedText("out.vrb", false));
}

}  // namespace

// A check stops between movies too, with its own message: there is no target to speak of.
TEST(CheckStopped, StopsBetweenMovies) {
  TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  for (int i = 1; i <= 4; ++i) movies.push_back({i, "", "", "gone" + std::to_string(i) + ".jpg", {}});
  folder.Write("source.vrb", Catalog41(movies));
  int asked = 0;
  std::vector<std::string> lines;
  conversion::TConversionEvents events;
  events.Log = [&](const std::string& line) { lines.push_back(line); };
  events.StopRequested = [&] { return ++asked == 2; };
  try {
    conversion::CheckConversion(folder / "source.vrb", events);
    ADD_FAILURE() << "the check did not stop";
  } catch (const conversion::EConversionStopped& stopped) {
    EXPECT_EQ("Check stopped", stopped.Message);
  }
  EXPECT_EQ(2, asked);
  EXPECT_EQ(2u, lines.size());
}
