// vrb-import interrupted by SIGINT, SIGTERM or SIGHUP at random moments of a
// conversion of about 200 MB: the target keeps its old bytes, no temporary
// file stays in the folder, and the program says so and exits with 128 + the
// signal's number. The pictures are sparse files, so reading them costs
// little; the catalog written is real, in memory where /dev/shm allows, so
// that the time of a run is the conversion's and not the disk's.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tool/child_process.h"
#include "conversion/movie_bytes.h"
#include "conversion/temp_folder.h"

namespace {

using tooltest::TTempFolder;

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

std::set<std::string> FolderEntries(const TTempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(InterruptedRun, EverySignalLeavesTheOldTargetAndNoTemporary) {
  TTempFolder folder(tooltest::MemoryBackedBase());
  std::vector<tooltest::TMovieFixture> movies;
  for (int i = 0; i < Pictures; ++i) {
    const std::string picture = "cover" + std::to_string(i) + ".jpg";
    WriteSparse(folder / picture, PictureBytes);
    movies.push_back({i + 1, "", "Movie " + std::to_string(i + 1), picture, {}});
  }
  folder.Write("source.vrb", tooltest::Catalog41(movies));
  const std::vector<std::uint8_t> old = {'o', 'l', 'd', ' ', 't', 'a', 'r', 'g', 'e', 't'};
  folder.Write("target.vrb", old);
  const std::string target = folder / "target.vrb";
  const std::set<std::string> entries = FolderEntries(folder);

  // One whole run: how long it takes, and what it writes.
  const auto started = std::chrono::steady_clock::now();
  const auto complete = tooltest::RunProgram(Program, {"source.vrb", "target.vrb"}, folder.Path());
  const auto duration = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(0, complete.ExitCode) << complete.Err;
  const auto convertedSize = std::filesystem::file_size(target);
  ASSERT_GT(convertedSize, static_cast<std::uintmax_t>(Pictures * PictureBytes));
  std::printf("[ whole run ] %lld ms in %s\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()),
              folder.Path().c_str());

  std::mt19937 random(20261223);  // fixed, so that a failing run can be repeated
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(duration * 9 / 10).count());
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(signalNumber));
    int interrupted = 0, finished = 0, beforeStart = 0;
    for (int round = 0; round < RoundsPerSignal; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      folder.Write("target.vrb", old);
      const long long wait = moment(random);
      const auto result = tooltest::RunProgram(
          Program, {"source.vrb", "target.vrb"}, folder.Path(), std::chrono::seconds(60), tooltest::TOutput::File, {},
          [&](pid_t child) {
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
            kill(child, signalNumber);
          });
      ASSERT_FALSE(result.TimedOut);
      EXPECT_EQ(entries, FolderEntries(folder)) << "after " << wait << " us";
      if (result.ExitCode == 128 + signalNumber) {
        ++interrupted;
        EXPECT_EQ("vrb-import: interrupted; " + target + " was not changed\n", result.Err);
        EXPECT_EQ("", result.Out);
        EXPECT_EQ(old, tooltest::ReadFile(target));
      } else if (result.ExitCode == 0) {
        // The signal came after the rename: the run was already done.
        ++finished;
        EXPECT_EQ("Conversion finished successfully\n", result.Out);
        EXPECT_EQ(convertedSize, std::filesystem::file_size(target));
      } else {
        // Ended by the signal before the program set out to catch it.
        ++beforeStart;
        EXPECT_EQ(-1, result.ExitCode) << result.Err;
        EXPECT_EQ(old, tooltest::ReadFile(target));
      }
    }
    std::printf("[ signal %2d ] %d runs: %d interrupted, %d had finished, %d ended before starting\n", signalNumber,
                RoundsPerSignal, interrupted, finished, beforeStart);
    // Moments are drawn within the run, so many signals must land in it
    // (the rest come while the renamed target's folder is synced).
    EXPECT_GE(interrupted, RoundsPerSignal / 4);
  }
}

}  // namespace
