// vrb-import interrupted by SIGINT, SIGTERM or SIGHUP at random moments of a
// conversion of about 200 MB: the target keeps its old bytes, no temporary
// file stays in the folder, and the program says so and exits with 128 + the
// signal's number. The pictures are sparse files, so reading them costs
// little; the catalog written is real, in memory where /dev/shm allows, so
// that the time of a run is the conversion's and not the disk's.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::TTempFolder;

const std::string Program = VRB_IMPORT_PATH;
constexpr int Pictures = 8;
constexpr off_t PictureBytes = 25 * 1024 * 1024;
constexpr int RoundsPerSignal = 20;

void WriteSparse(const std::string& path, off_t size) {
  const int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(handle, 0) << path;
  ASSERT_EQ(0, ftruncate(handle, size));
  close(handle);
}

std::set<std::string> FolderEntries(const TTempFolder& Folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class InterruptedRun : public testing::Test {
protected:
  void SetUp() override {
    std::vector<support::TMovieFixture> movies;
    for (int i = 0; i < Pictures; ++i) {
      const std::string picture = "cover" + std::to_string(i) + ".jpg";
      WriteSparse(Folder / picture, PictureBytes);
      movies.push_back({i + 1, "", "Movie " + std::to_string(i + 1), picture, {}});
    }
    Folder.Write("source.vrb", support::Catalog41(movies));
    Folder.Write("target.vrb", Old);
    Entries = FolderEntries(Folder);

    // Whole runs: what they write, and how long the fastest takes, so that
    // the moments drawn below fall within a run however busy the machine was
    // while one was timed.
    auto duration = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 3; ++run) {
      const auto started = std::chrono::steady_clock::now();
      const auto complete = support::RunProgram(Program, {"source.vrb", "target.vrb"}, Folder.Path());
      duration = std::min(duration, std::chrono::steady_clock::now() - started);
      ASSERT_EQ(0, complete.ExitCode) << complete.Err;
    }
    ConvertedSize = std::filesystem::file_size(Target);
    ASSERT_GT(ConvertedSize, static_cast<std::uintmax_t>(Pictures * PictureBytes));
    std::printf("[ whole run ] %lld ms at the fastest, in %s\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()),
                Folder.Path().c_str());
    Moment = std::uniform_int_distribution<long long>(
        0, std::chrono::duration_cast<std::chrono::microseconds>(duration * 9 / 10).count());
  }

  // A conversion of source.vrb over the old target.vrb, sent `signalNumber`
  // at a random moment of it.
  support::TProcessResult ConvertSending(int signalNumber) {
    Folder.Write("target.vrb", Old);
    const long long wait = Moment(Random);
    auto result = support::RunProgram(Program, {"source.vrb", "target.vrb"}, Folder.Path(), std::chrono::seconds(60),
                                      support::TOutput::File, {}, [&](pid_t child) {
                                        std::this_thread::sleep_for(std::chrono::microseconds(wait));
                                        kill(child, signalNumber);
                                      });
    // A run that was through before the signal: this machine runs faster
    // than the moments assume, so later moments are drawn within this one.
    if (result.ExitCode == 0) Moment = std::uniform_int_distribution<long long>(0, wait * 9 / 10);
    return result;
  }

  TTempFolder Folder{support::MemoryBackedBase()};
  const std::vector<std::uint8_t> Old = {'o', 'l', 'd', ' ', 't', 'a', 'r', 'g', 'e', 't'};
  const std::string Target = Folder / "target.vrb";
  std::set<std::string> Entries;  // the source, its pictures and the target
  std::uintmax_t ConvertedSize = 0;
  std::mt19937 Random{20261223};  // fixed, so that a failing run can be repeated
  std::uniform_int_distribution<long long> Moment;
};

TEST_F(InterruptedRun, EverySignalLeavesTheOldTargetAndNoTemporary) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(signalNumber));
    int interrupted = 0, finished = 0, beforeStart = 0;
    for (int round = 0; round < RoundsPerSignal; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      const auto result = ConvertSending(signalNumber);
      ASSERT_FALSE(result.TimedOut);
      EXPECT_EQ(Entries, FolderEntries(Folder));
      if (result.ExitCode == 128 + signalNumber) {
        ++interrupted;
        EXPECT_EQ("vrb-import: interrupted; " + Target + " was not changed\n", result.Err);
        EXPECT_EQ("", result.Out);
        EXPECT_EQ(Old, support::ReadFile(Target));
      } else if (result.ExitCode == 0) {
        // The signal came after the rename: the run was already done.
        ++finished;
        EXPECT_EQ("Conversion finished successfully\n", result.Out);
        EXPECT_EQ(ConvertedSize, std::filesystem::file_size(Target));
      } else {
        // Ended by the signal before the program set out to catch it.
        ++beforeStart;
        EXPECT_EQ(-1, result.ExitCode) << result.Err;
        EXPECT_EQ(Old, support::ReadFile(Target));
      }
    }
    std::printf("[ signal %2d ] %d runs: %d interrupted, %d had finished, %d ended before starting\n", signalNumber,
                RoundsPerSignal, interrupted, finished, beforeStart);
    // Moments are drawn within the run, so many signals must land in it
    // (the rest come while the renamed target's folder is synced).
    EXPECT_GE(interrupted, RoundsPerSignal / 4);
  }
}

// A process killed outright cleans nothing up: the target is the old file or
// the new one, a temporary may stay, and the next conversion to the same
// target removes it.
TEST_F(InterruptedRun, AKilledConversionsTemporaryIsRemovedByTheNextOne) {
  int killedMidSave = 0;
  for (int round = 0; round < RoundsPerSignal; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::set<std::string> before = FolderEntries(Folder);
    const auto result = ConvertSending(SIGKILL);
    ASSERT_FALSE(result.TimedOut);
    const auto size = std::filesystem::file_size(Target);
    EXPECT_TRUE(size == ConvertedSize || support::ReadFile(Target) == Old) << size << " bytes";
    for (const std::string& name : FolderEntries(Folder)) {
      if (Entries.count(name) != 0) continue;
      EXPECT_EQ(0u, name.rfind(".target.vrb.", 0)) << "unexpected file " << name;
      if (before.count(name) == 0) ++killedMidSave;
    }
  }
  std::printf("[ killed    ] %d runs: %d killed while the temporary existed\n", RoundsPerSignal, killedMidSave);
  EXPECT_GT(killedMidSave, 0) << "no kill landed while a temporary was written";

  const auto last = support::RunProgram(Program, {"source.vrb", "target.vrb"}, Folder.Path());
  EXPECT_EQ(0, last.ExitCode) << last.Err;
  EXPECT_EQ(Entries, FolderEntries(Folder));
  EXPECT_EQ(ConvertedSize, std::filesystem::file_size(Target));
}

// A conversion of source.vrb to target.vrb in `folder` whose standard output
// is a pipe that nobody reads, sent `signalNumber` once it waits in a write
// to that pipe; `blocked` tells whether it ever did.
support::TProcessResult ConvertSignalledWhileBlocked(const TTempFolder& folder, int signalNumber, bool& blocked) {
  return support::RunProgram(Program, {"source.vrb", "target.vrb"}, folder.Path(), std::chrono::seconds(20),
                             support::TOutput::StalledPipe, {}, [&](pid_t child) {
                               const std::string wchan = "/proc/" + std::to_string(child) + "/wchan";
                               for (int wait = 0; wait < 1000 && !blocked; ++wait) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                 const std::vector<std::uint8_t> where = support::ReadFile(wchan);
                                 blocked =
                                     std::string(where.begin(), where.end()).find("pipe_write") != std::string::npos;
                               }
                               kill(child, signalNumber);
                             });
}

// A reader that takes no more lines (a pager not scrolled, a supervisor's
// full pipe) must not keep a signal from stopping the run: the program
// stops at once, removes its temporary and reports the signal's status.
TEST(InterruptedRunWhileWriting, ASignalStopsARunBlockedOnAFullPipe) {
  TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  // Far more failure lines than a pipe holds.
  for (int i = 1; i <= 5000; ++i) movies.push_back({i, "L", "T", "nope" + std::to_string(i) + ".jpg", {}});
  folder.Write("source.vrb", support::Catalog41(movies));
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  folder.Write("target.vrb", old);
  const std::set<std::string> entries = FolderEntries(folder);

  for (const int signalNumber : {SIGTERM, SIGINT}) {
    SCOPED_TRACE("signal " + std::to_string(signalNumber));
    bool blocked = false;
    const auto result = ConvertSignalledWhileBlocked(folder, signalNumber, blocked);
    ASSERT_TRUE(blocked) << "the program never waited for the pipe";
    ASSERT_FALSE(result.TimedOut) << "the signal did not stop the program";
    EXPECT_EQ(128 + signalNumber, result.ExitCode);
    EXPECT_EQ("vrb-import: interrupted; " + folder / "target.vrb" + " was not changed\n", result.Err);
    EXPECT_EQ(entries, FolderEntries(folder));
    EXPECT_EQ(old, support::ReadFile(folder / "target.vrb"));
  }
  // A target that was not there is not there afterwards either, and the message says so.
  std::filesystem::remove(folder / "target.vrb");
  bool blocked = false;
  const auto result = ConvertSignalledWhileBlocked(folder, SIGTERM, blocked);
  ASSERT_TRUE(blocked) << "the program never waited for the pipe";
  EXPECT_EQ(128 + SIGTERM, result.ExitCode);
  EXPECT_EQ("vrb-import: interrupted; " + folder / "target.vrb" + " was not created\n", result.Err);
  EXPECT_FALSE(support::FileExists(folder / "target.vrb"));
}

// A signal that comes once the target was replaced, while the last line waits
// for a full pipe: the line is lost, but the run did its work, so the status
// stays that of a finished run and standard error says the target was written.
TEST(InterruptedRunWhileWriting, ASignalAfterTheRenameKeepsTheFinishedStatus) {
  TTempFolder folder;
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  // Every picture is missing: the finished status is the one of a target
  // that lacks them.
  constexpr int LostSomething = 4;
  // Failure lines that fill the one-page pipe all but a few bytes, fewer
  // than the line that tells the run finished: `padding` lengthens one name.
  constexpr std::size_t PipeBytes = 4096, Wanted = PipeBytes - 6;
  int movieCount = 30;
  const auto logBytes = [&](std::size_t padding) {
    std::vector<support::TMovieFixture> movies;
    for (int i = 1; i <= movieCount; ++i) {
      movies.push_back({i, "L", "T", "nope" + std::to_string(i) + std::string(i == 1 ? padding : 0, 'x') + ".jpg", {}});
    }
    folder.Write("source.vrb", support::Catalog41(movies));
    folder.Write("target.vrb", old);
    const auto run = support::RunProgram(Program, {"source.vrb", "target.vrb"}, folder.Path());
    EXPECT_EQ(LostSomething, run.ExitCode) << run.Err;
    return run.Out.size() - std::string("Conversion finished successfully\n").size();
  };
  // Each line holds the folder's name: fewer lines where $TMPDIR is long.
  while (movieCount > 1 && logBytes(0) >= Wanted) --movieCount;
  const std::size_t shortest = logBytes(0), perPadding = logBytes(1) - shortest;
  ASSERT_LT(shortest, Wanted);
  ASSERT_GT(perPadding, 0u);
  ASSERT_EQ(Wanted - (Wanted - shortest) % perPadding, logBytes((Wanted - shortest) / perPadding));
  const std::vector<std::uint8_t> converted = support::ReadFile(folder / "target.vrb");

  folder.Write("target.vrb", old);
  bool blocked = false;
  const auto result = ConvertSignalledWhileBlocked(folder, SIGTERM, blocked);
  ASSERT_TRUE(blocked) << "the program never waited for the pipe";
  ASSERT_FALSE(result.TimedOut) << "the signal did not end the last write";
  EXPECT_EQ(LostSomething, result.ExitCode);
  EXPECT_EQ("vrb-import: interrupted; " + folder / "target.vrb" + " was already written\n", result.Err);
  EXPECT_EQ(converted, support::ReadFile(folder / "target.vrb"));
}

}  // namespace
