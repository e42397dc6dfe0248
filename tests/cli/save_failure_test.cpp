// How vrb-import reports a save that the system fails, through the program
// run as a child: the status tells whether TARGET is as it was (1) or was
// replaced without the system confirming it (5); a write failure names the
// system's reason; a lack of memory at any point is reported as such; a
// save killed at its last moment leaves a temporary that the next save
// removes; and names on standard error cannot steer the terminal.

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/exceptions.h"
#include "shimmed_program.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using clitest::Convert;
using clitest::Films;
using clitest::FilmsText;
using clitest::Names;
using clitest::Program;
using support::TProcessResult;
using support::TTempFolder;

TEST(SaveFailure, TheStatusTellsWhetherTheTargetIsAsItWasAndTheLineSaysWhy) {
  struct TCase {
    const char* Name;
    std::string Fault;
    int ExitCode;
    std::string Reason;  // after the target's name in the message
    bool Replaced;       // the target holds the new catalog
  };
  const std::string unableToSave = "Unable to save file";
  const TCase cases[] = {
      {"a full disk", "SAVE_WRITE_ERRNO=" + std::to_string(ENOSPC), 1, rt::SystemErrorText(ENOSPC), false},
      {"a quota", "SAVE_WRITE_ERRNO=" + std::to_string(EDQUOT), 1, rt::SystemErrorText(EDQUOT), false},
      {"a failing disk", "SAVE_WRITE_ERRNO=" + std::to_string(EIO), 1, rt::SystemErrorText(EIO), false},
      {"the folder's sync after the rename", "SAVE_FOLDER_SYNC_ERRNO=" + std::to_string(EIO), 5,
       rt::SystemErrorText(EIO), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    folder.Write("films.vrb", Films());
    support::WriteFile(folder / "t.vrb", "old");

    const TProcessResult result = Convert(folder.Path(), {"films.vrb", "t.vrb"}, {c.Fault});

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(c.ExitCode, result.ExitCode);
    const std::string target = folder / "t.vrb";
    EXPECT_EQ(c.Replaced ? "vrb-import: " + target +
                               " was written, but the system could not confirm that it is on disk: " + c.Reason + ".\n"
                         : "vrb-import: Unable to save file \"" + target + "\": " + c.Reason + ".\n",
              result.Err);
    EXPECT_EQ(c.Replaced ? FilmsText() : "old", support::ReadText(target));
    EXPECT_EQ(Names({"films.vrb", "t.vrb"}), folder.Entries());
  }
}

// Killed at the very rename, a save leaves its temporary with the target's
// bits already given; the next save to the target takes it for what it is.
TEST(SaveFailure, ASaveKilledAtItsRenameLeavesATemporaryTheNextSaveRemoves) {
  TTempFolder folder;
  folder.Write("films.vrb", Films());
  support::WriteFile(folder / "t.vrb", "old");
  ASSERT_EQ(0, chmod((folder / "t.vrb").c_str(), 0644));

  const TProcessResult killed = Convert(folder.Path(), {"films.vrb", "t.vrb"}, {"SAVE_KILL_AT_RENAME=1"});
  ASSERT_FALSE(killed.TimedOut);
  EXPECT_EQ(-1, killed.ExitCode) << "not killed";
  const Names left = folder.Entries();
  ASSERT_EQ(3u, left.size()) << "no temporary left by the killed save";
  EXPECT_EQ(0u, left[0].find(".t.vrb.being-saved."));
  EXPECT_EQ(0644u, clitest::ModeOf(folder / left[0]));
  EXPECT_EQ("old", support::ReadText(folder / "t.vrb"));

  const TProcessResult next = support::RunProgram(Program, {"films.vrb", "t.vrb"}, folder.Path());
  EXPECT_EQ(0, next.ExitCode) << next.Err;
  EXPECT_EQ(Names({"films.vrb", "t.vrb"}), folder.Entries());
  EXPECT_EQ(FilmsText(), support::ReadText(folder / "t.vrb"));
}

// From 7 MB to 14 MB of address space in steps of 50 KB: the run either
// finishes or ends with status 1 and a line naming memory, the target as
// it was; never an abort, never a complaint about the arguments.
TEST(SaveFailure, EveryLackOfMemoryEndsWithStatusOneAndSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
  TTempFolder folder;
  folder.Write("films.vrb", Films());
  int finished = 0, outOfMemory = 0;
  for (long limit = 7'000'000; limit <= 14'000'000; limit += 50'000) {
    SCOPED_TRACE("address space " + std::to_string(limit));
    support::WriteFile(folder / "t.vrb", "old");
    const TProcessResult result = support::RunProgram(
        "/usr/bin/prlimit", {"--as=" + std::to_string(limit), Program, "films.vrb", "t.vrb"}, folder.Path());
    ASSERT_FALSE(result.TimedOut);
    if (result.ExitCode == 0) {
      ++finished;
      EXPECT_EQ(FilmsText(), support::ReadText(folder / "t.vrb"));
      continue;
    }
    ++outOfMemory;
    EXPECT_EQ(1, result.ExitCode) << result.Err;
    EXPECT_NE(std::string::npos, result.Err.find("memory")) << result.Err;
    EXPECT_EQ(0u, result.Err.find("vrb-import: ")) << result.Err;
    EXPECT_EQ("old", support::ReadText(folder / "t.vrb"));
    EXPECT_EQ(Names({"films.vrb", "t.vrb"}), folder.Entries());
  }
  // Both outcomes occur in the range, or it tests nothing.
  EXPECT_GT(finished, 0);
  EXPECT_GT(outOfMemory, 0);
}

// A name with an escape sequence and a line feed: standard error shows it
// escaped as the log lines do, on one line after the program's name.
TEST(SaveFailure, NamesOnStandardErrorAreEscapedAsInTheLog) {
  TTempFolder folder;
  const TProcessResult result =
      support::RunProgram(Program, {"x\x1B[2J\nfake.vrb", "t.vrb"}, folder.Path(), std::chrono::seconds(30),
                          support::TOutput::File, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(1, result.ExitCode);
  EXPECT_EQ("vrb-import: Unable to load file \"" + folder / "x\\x1B[2J\\nfake.vrb" + "\": Cannot open file \"" +
                folder / "x\\x1B[2J\\nfake.vrb" + "\". No such file or directory.\n",
            result.Err);
}

}  // namespace
