// What a conversion's save does to the file it replaces and to the files
// around it, through vrb-import run as a child as root would run it: links
// that other users planted, files swapped in while the save runs, owners,
// groups, ACLs and extended attributes. A library preloaded into the child
// pauses it at a chosen call so that the test can act at that moment.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shimmed_program.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using clitest::Convert;
using clitest::Films;
using clitest::FilmsText;
using clitest::IsLink;
using clitest::ModeOf;
using clitest::Names;
using clitest::Program;
using clitest::StatOf;
using support::TProcessResult;
using support::TTempFolder;

constexpr uid_t Nobody = 65534;

// Waits for the paused child's mark, runs `act`, and lets the child go on.
std::function<void(pid_t)> AtThePause(const std::string& mark, const std::function<void()>& act, bool& paused) {
  return [&paused, mark, act](pid_t) {
    for (int i = 0; i < 1000 && access(mark.c_str(), F_OK) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    paused = access(mark.c_str(), F_OK) == 0;
    if (paused) act();
    std::filesystem::remove(mark);
  };
}

// fs.protected_symlinks, whatever the machine says: in a world-writable
// sticky folder only the saver's own links and those of the folder's owner
// are followed; elsewhere a link is followed to the file it names, which is
// replaced while the link stays.
TEST(ReplacingTarget, ALinkInASharedFolderIsFollowedOnlyAsTheKernelProtectsLinks) {
  if (geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
  struct TCase {
    const char* Name;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t LinkOwner;
    bool ThroughAHop;  // the saver's own link leads to the planted one
    bool Followed;
  };
  const TCase cases[] = {
      {"another user's link in a sticky world-writable folder", 01777, 0, Nobody, false, false},
      {"the saver's link to another user's link there", 01777, 0, Nobody, true, false},
      {"the saver's own link there", 01777, 0, 0, false, true},
      {"the folder owner's link there", 01777, Nobody, Nobody, false, true},
      {"another user's link in a sticky folder that only its group writes", 01770, 0, Nobody, false, true},
      {"another user's link in a world-writable folder without the sticky bit", 0777, 0, Nobody, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    folder.Write("films.vrb", Films());
    support::WriteFile(folder / "secret.conf", "secret");
    ASSERT_EQ(0, chmod((folder / "secret.conf").c_str(), 0600));
    const std::string shared = folder / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(0, chown(shared.c_str(), c.FolderOwner, c.FolderOwner));
    ASSERT_EQ(0, chmod(shared.c_str(), c.FolderMode));
    const std::string planted = shared + (c.ThroughAHop ? "/hop" : "/out.vrb");
    ASSERT_EQ(0, symlink((folder / "secret.conf").c_str(), planted.c_str()));
    ASSERT_EQ(0, lchown(planted.c_str(), c.LinkOwner, c.LinkOwner));
    if (c.ThroughAHop) {
      ASSERT_EQ(0, symlink("hop", (shared + "/out.vrb").c_str()));
    }

    const TProcessResult result = Convert(folder.Path(), {"films.vrb", "shared/out.vrb"});

    ASSERT_FALSE(result.TimedOut);
    EXPECT_TRUE(IsLink(shared + "/out.vrb"));
    if (c.Followed) {
      EXPECT_EQ(0, result.ExitCode) << result.Err;
      EXPECT_EQ(FilmsText(), support::ReadText(folder / "secret.conf"));
    } else {
      EXPECT_EQ(1, result.ExitCode);
      EXPECT_EQ("vrb-import: Cannot create file \"" + shared + "/out.vrb\". Permission denied.\n", result.Err);
      EXPECT_EQ("secret", support::ReadText(folder / "secret.conf"));
      EXPECT_EQ(0600u, ModeOf(folder / "secret.conf"));
    }
    Names left;
    for (const auto& entry : std::filesystem::directory_iterator(shared)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(c.ThroughAHop ? Names({"hop", "out.vrb"}) : Names({"out.vrb"}), left) << "a temporary was left";
  }
}

// Whoever may write the target's folder can swap what lies at the target's
// name while the save runs. The save then replaces nothing it did not
// check, and gives nothing the bits of a file it was not meant to replace;
// a folder renamed meanwhile still gets the file, and keeps no temporary.
TEST(ReplacingTarget, WhatIsSwappedInDuringTheSaveIsNeverReplacedNorCopied) {
  struct TCase {
    const char* Name;
    const char* PauseIn;
    const char* Target;  // as given, in the test's folder
    std::function<void(const TTempFolder&)> Swap;
    std::function<void(const TTempFolder&, const TProcessResult&)> Check;
  };
  const TCase cases[] = {
      {"the target becomes a link to a set-user-ID file", "fsync", "t.vrb",
       [](const TTempFolder& f) {
         ASSERT_EQ(0, symlink((f / "tool").c_str(), (f / "planted").c_str()));
         ASSERT_EQ(0, rename((f / "planted").c_str(), (f / "t.vrb").c_str()));
       },
       [](const TTempFolder& f, const TProcessResult& r) {
         EXPECT_EQ(1, r.ExitCode);
         EXPECT_EQ("vrb-import: Unable to save file \"" + f / "t.vrb" + "\": Cannot create file \"" + f / "t.vrb" +
                       "\". Not a regular file.\n",
                   r.Err);
         EXPECT_TRUE(IsLink(f / "t.vrb"));
         EXPECT_EQ("#!tool", support::ReadText(f / "tool"));
         EXPECT_EQ(04755u, ModeOf(f / "tool"));
         EXPECT_EQ(Names({"films.vrb", "t.vrb", "tool"}), f.Entries());
       }},
      {"the target becomes another file once its bits were read", "fchmod", "t.vrb",
       [](const TTempFolder& f) {
         support::WriteFile(f / "planted", "someone else's");
         ASSERT_EQ(0, rename((f / "planted").c_str(), (f / "t.vrb").c_str()));
       },
       [](const TTempFolder& f, const TProcessResult& r) {
         EXPECT_EQ(1, r.ExitCode);
         EXPECT_EQ("vrb-import: Unable to save file \"" + f / "t.vrb" + "\": Cannot create file \"" + f / "t.vrb" +
                       "\". It was replaced by another file during the save.\n",
                   r.Err);
         EXPECT_EQ("someone else's", support::ReadText(f / "t.vrb"));
         EXPECT_EQ(Names({"films.vrb", "t.vrb", "tool"}), f.Entries());
       }},
      {"the target's folder is renamed", "fsync", "dir/t.vrb",
       [](const TTempFolder& f) { ASSERT_EQ(0, rename((f / "dir").c_str(), (f / "moved").c_str())); },
       [](const TTempFolder& f, const TProcessResult& r) {
         EXPECT_EQ(0, r.ExitCode) << r.Err;
         EXPECT_EQ(FilmsText(), support::ReadText(f / "moved/t.vrb"));
         Names left;
         for (const auto& entry : std::filesystem::directory_iterator(f / "moved"))
           left.push_back(entry.path().filename());
         EXPECT_EQ(Names{"t.vrb"}, left) << "a temporary was left in the moved folder";
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    folder.Write("films.vrb", Films());
    support::WriteFile(folder / "tool", "#!tool");
    ASSERT_EQ(0, chmod((folder / "tool").c_str(), 04755));
    folder.Write(c.Target, {'o', 'l', 'd'});
    // Beside the folder, so that it is never among its entries.
    const std::string mark = folder.Path() + ".paused";
    bool paused = false;

    const TProcessResult result = Convert(folder.Path(), {"films.vrb", c.Target},
                                          {std::string("SAVE_PAUSE_IN=") + c.PauseIn, "SAVE_PAUSE_MARK=" + mark},
                                          AtThePause(
                                              mark, [&] { c.Swap(folder); }, paused));

    ASSERT_FALSE(result.TimedOut);
    ASSERT_TRUE(paused) << "the save never reached " << c.PauseIn;
    c.Check(folder, result);
  }
}

// The ACL of `path` as getfacl shows it, its owner and group by number.
std::string AclOf(const std::string& path) {
  return support::RunProgram("/usr/bin/getfacl", {"--omit-header", "--numeric", "--absolute-names", path}, "/").Out;
}

std::string AttributeOf(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

std::string OwnerModeText(uid_t uid, gid_t gid, mode_t mode) {
  char text[64];
  std::snprintf(text, sizeof text, "mode %o uid %u gid %u\n", static_cast<unsigned>(mode), static_cast<unsigned>(uid),
                static_cast<unsigned>(gid));
  return text;
}

// A replaced file keeps everything but its content: owner (or, for a saver
// who may not set it, at least the group), bits without the set-ID ones,
// ACL and user attributes, all given to the new file before the rename
// (the library preloaded records the file at the moment of the rename). A
// new file in a folder with a default ACL gets what the folder gives every
// new file.
TEST(ReplacingTarget, TheReplacedFileKeepsItsOwnerGroupBitsAclAndAttributes) {
  if (geteuid() != 0) GTEST_SKIP() << "other users' files need root";
  struct TCase {
    const char* Name;
    std::function<bool(const TTempFolder&)> Prepare;  // false: the system cannot set this up
    std::vector<std::string> RunAs;                   // setpriv's options, empty for root
    const char* Target;
    uid_t Uid;
    gid_t Gid;
    mode_t Mode;
    std::function<void(const TTempFolder&)> Check = {};
  };
  const auto own = [](const TTempFolder& f, uid_t uid, gid_t gid, mode_t mode) {
    support::WriteFile(f / "t.vrb", "old");
    return chown((f / "t.vrb").c_str(), uid, gid) == 0 && chmod((f / "t.vrb").c_str(), mode) == 0;
  };
  std::string aclBefore;
  const TCase cases[] = {
      {"another user's file",
       [&](const TTempFolder& f) { return own(f, Nobody, Nobody, 0640); },
       {},
       "t.vrb",
       Nobody,
       Nobody,
       0640},
      {"set-user-ID and set-group-ID bits",
       [&](const TTempFolder& f) { return own(f, 0, 0, 06755); },
       {},
       "t.vrb",
       0,
       0,
       0755},
      {"a member of the file's group saves it",
       [&](const TTempFolder& f) { return chmod(f.Path().c_str(), 0777) == 0 && own(f, 1001, 2000, 0660); },
       {"--reuid=1002", "--regid=100", "--groups=2000"},
       "t.vrb",
       1002,
       2000,
       0660},
      {"an ACL that denies one user and allows another",
       [&](const TTempFolder& f) {
         if (!own(f, 0, 0, 0640)) return false;
         if (support::RunProgram("/usr/bin/setfacl", {"-m", "u:65534:---,u:1234:rw-", f / "t.vrb"}, "/").ExitCode !=
             0) {
           return false;
         }
         aclBefore = AclOf(f / "t.vrb");
         return true;
       },
       {},
       "t.vrb",
       0,
       0,
       0660,
       [&](const TTempFolder& f) { EXPECT_EQ(aclBefore, AclOf(f / "t.vrb")); }},
      {"user attributes",
       [&](const TTempFolder& f) {
         return own(f, 0, 0, 0644) &&
                setxattr((f / "t.vrb").c_str(), "user.xdg.comment", "films of 2024", 13, 0) == 0 &&
                setxattr((f / "t.vrb").c_str(), "user.xdg.tags", "dvd,films", 9, 0) == 0;
       },
       {},
       "t.vrb",
       0,
       0,
       0644,
       [](const TTempFolder& f) {
         EXPECT_EQ("films of 2024", AttributeOf(f / "t.vrb", "user.xdg.comment"));
         EXPECT_EQ("dvd,films", AttributeOf(f / "t.vrb", "user.xdg.tags"));
       }},
      {"a new file in a folder with a default ACL",
       [&](const TTempFolder& f) {
         std::filesystem::create_directory(f / "shared");
         if (support::RunProgram("/usr/bin/setfacl", {"-d", "-m", "u:1234:rwx,g::r-x,o::r--", f / "shared"}, "/")
                 .ExitCode != 0) {
           return false;
         }
         // What the system gives any program's new file there.
         const int made = open((f / "shared/touched").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
         if (made < 0) return false;
         close(made);
         aclBefore = AclOf(f / "shared/touched");
         return true;
       },
       {},
       "shared/new.vrb",
       0,
       0,
       0664,
       [&](const TTempFolder& f) { EXPECT_EQ(aclBefore, AclOf(f / "shared/new.vrb")); }},
  };
  // The other users cannot reach the build tree when it lies in a private
  // folder: they run copies of the program and the shim.
  TTempFolder tools;
  ASSERT_EQ(0, chmod(tools.Path().c_str(), 0755));
  const std::string program = tools / "vrb-import";
  const std::string shim = tools / "save_fault_shim.so";
  for (const auto& [from, to] : {std::pair<std::string, std::string>{Program, program}, {SAVE_FAULT_SHIM_PATH, shim}}) {
    ASSERT_TRUE(std::filesystem::copy_file(from, to));
    ASSERT_EQ(0, chmod(to.c_str(), 0755));
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    ASSERT_EQ(0, chmod(folder.Path().c_str(), 0755));
    folder.Write("films.vrb", Films());
    ASSERT_EQ(0, chmod((folder / "films.vrb").c_str(), 0644));
    if (!c.Prepare(folder)) {
      ADD_FAILURE() << "cannot set up the case (ACLs and user attributes need acl, attr and a file system with both)";
      continue;
    }
    const std::string log = folder.Path() + ".renames";
    std::vector<std::string> environment = {"SAVE_RENAME_LOG=" + log};
    std::vector<std::string> arguments = {"films.vrb", c.Target};
    TProcessResult result;
    if (c.RunAs.empty()) {
      result = Convert(folder.Path(), arguments, environment);
    } else {
      std::vector<std::string> words = c.RunAs;
      words.insert(words.end(), {"/usr/bin/env", "LD_PRELOAD=" + shim, "ASAN_OPTIONS=verify_asan_link_order=0",
                                 environment[0], program});
      words.insert(words.end(), arguments.begin(), arguments.end());
      result = support::RunProgram("/usr/bin/setpriv", words, folder.Path());
    }

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(0, result.ExitCode) << result.Err;
    EXPECT_EQ(FilmsText(), support::ReadText(folder / c.Target));
    const struct stat after = StatOf(folder / c.Target);
    EXPECT_EQ(OwnerModeText(c.Uid, c.Gid, c.Mode), OwnerModeText(after.st_uid, after.st_gid, after.st_mode & 07777));
    std::string logged;
    if (support::FileExists(log)) logged = support::ReadText(log);
    std::filesystem::remove(log);
    EXPECT_EQ(OwnerModeText(c.Uid, c.Gid, c.Mode), logged) << "not so at the rename";
    if (c.Check) c.Check(folder);
  }
}

}  // namespace
