// The backups vrb-import keeps with -b, --backup and -S, through the
// program run as a child: the names cp gives them, a hard link to the old
// file (no copy of its bytes), made only once the new file is complete, so
// that a run that fails leaves no backup and the old file in place.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shimmed_program.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using clitest::Convert;
using clitest::Films;
using clitest::FilmsText;
using clitest::Names;
using support::TProcessResult;
using support::TTempFolder;

TEST(Backup, TheReplacedTargetIsKeptUnderTheNameCpGivesIt) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Options;
    std::vector<std::string> Environment;
    Names Before;        // backups there already, each holding "older"
    std::string Backup;  // empty: none is made
  };
  const TCase cases[] = {
      {"no option", {}, {"VERSION_CONTROL=numbered"}, {}, ""},
      {"-b: simple where no numbered one is", {"-b"}, {}, {}, "t.vrb~"},
      {"-b: numbered where one is", {"-b"}, {}, {"t.vrb.~7~"}, "t.vrb.~8~"},
      {"-b with $VERSION_CONTROL", {"-b"}, {"VERSION_CONTROL=t"}, {}, "t.vrb.~1~"},
      {"--backup=numbered", {"--backup=numbered"}, {}, {"t.vrb.~2~", "t.vrb.~10~"}, "t.vrb.~11~"},
      {"--backup=simple replaces an older one", {"--backup=simple"}, {}, {"t.vrb~"}, "t.vrb~"},
      {"--backup=none", {"--backup=none"}, {}, {}, ""},
      {"-S", {"-S", ".bak"}, {}, {}, "t.vrb.bak"},
      {"$SIMPLE_BACKUP_SUFFIX", {"--backup=never"}, {"SIMPLE_BACKUP_SUFFIX=.old"}, {}, "t.vrb.old"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    folder.Write("films.vrb", Films());
    support::WriteFile(folder / "t.vrb", "old");
    for (const std::string& name : c.Before) support::WriteFile(folder / name, "older");
    const ino_t old = clitest::StatOf(folder / "t.vrb").st_ino;
    std::vector<std::string> arguments = c.Options;
    arguments.insert(arguments.end(), {"films.vrb", "t.vrb"});

    const TProcessResult result = Convert(folder.Path(), arguments, c.Environment);

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(0, result.ExitCode) << result.Err;
    EXPECT_EQ(FilmsText(), support::ReadText(folder / "t.vrb"));
    Names expected = {"films.vrb", "t.vrb"};
    for (const std::string& name : c.Before) {
      if (name != c.Backup) expected.push_back(name);
    }
    if (!c.Backup.empty()) {
      expected.push_back(c.Backup);
      EXPECT_EQ("old", support::ReadText(folder / c.Backup));
      EXPECT_EQ(old, clitest::StatOf(folder / c.Backup).st_ino) << "not the old file itself";
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, folder.Entries());
  }
}

// Where the file system has no hard links, the backup is a copy with the
// old file's bits.
TEST(Backup, WithoutHardLinksTheBackupIsACopy) {
  TTempFolder folder;
  folder.Write("films.vrb", Films());
  support::WriteFile(folder / "t.vrb", "old");
  ASSERT_EQ(0, chmod((folder / "t.vrb").c_str(), 0640));
  const ino_t old = clitest::StatOf(folder / "t.vrb").st_ino;

  const TProcessResult result =
      Convert(folder.Path(), {"-b", "films.vrb", "t.vrb"}, {"SAVE_LINK_ERRNO=" + std::to_string(EPERM)});

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(0, result.ExitCode) << result.Err;
  EXPECT_EQ(FilmsText(), support::ReadText(folder / "t.vrb"));
  EXPECT_EQ("old", support::ReadText(folder / "t.vrb~"));
  EXPECT_NE(old, clitest::StatOf(folder / "t.vrb~").st_ino);
  EXPECT_EQ(0640u, clitest::ModeOf(folder / "t.vrb~"));
}

TEST(Backup, ARunThatFailsLeavesNoBackupAndTheOldFile) {
  TTempFolder folder;
  folder.Write("films.vrb", Films());
  support::WriteFile(folder / "t.vrb", "old");
  support::WriteFile(folder / "t.vrb~", "older");

  const TProcessResult result =
      Convert(folder.Path(), {"-b", "films.vrb", "t.vrb"}, {"SAVE_WRITE_ERRNO=" + std::to_string(ENOSPC)});

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(1, result.ExitCode);
  EXPECT_EQ("old", support::ReadText(folder / "t.vrb"));
  EXPECT_EQ("older", support::ReadText(folder / "t.vrb~"));
  EXPECT_EQ(Names({"films.vrb", "t.vrb", "t.vrb~"}), folder.Entries());
}

TEST(Backup, AControlThatNamesNoMethodIsAWrongArgument) {
  TTempFolder folder;
  folder.Write("films.vrb", Films());
  const TProcessResult result =
      support::RunProgram(clitest::Program, {"--backup=n", "films.vrb", "t.vrb"}, folder.Path());
  EXPECT_EQ(2, result.ExitCode);
  EXPECT_EQ("vrb-import: ambiguous argument 'n' for 'backup type'\nTry 'vrb-import --help' for more information.\n",
            result.Err);
  EXPECT_EQ(Names({"films.vrb"}), folder.Entries());
}

}  // namespace
