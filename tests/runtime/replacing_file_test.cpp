/*
 * Checks a file stream that writes to a temporary beside its target and puts it under the target's
 * name at Commit. Each test builds a scratch folder, opens a stream on a target in it, and judges
 * the outcome from the disk: the folder's entries, the contents and the mode bits. Opening
 * resolves links, refuses unsuitable targets and clears stale temporaries; writing fills the
 * temporary; Commit renames it, and destruction without a Commit drops it. Many tests therefore
 * close the stream's scope before they list the folder. The umask, the current folder and the
 * allocation limit are state outside the stream, so tests set them just around the call concerned.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "refused_allocations.h"
#include "runtime/exceptions.h"
#include "runtime/file_stream.h"
#include "runtime/replacing_file_stream.h"
#include "runtime/streams.h"
#include "support/current_folder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

using Names = std::vector<std::string>;

// What every file these tests write through the stream starts with.
constexpr std::string_view FileStart = "SIG_";

// Follows symbolic links, since it uses stat. The mask drops the file type and keeps the
// permission, set-id and sticky bits. A path that cannot be examined gives 0, which matches none
// of the modes expected here, so a missing file fails the comparison.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Passes the string's own size, so zero bytes inside the text are written too.
void WriteText(rt::TStream& stream, const std::string& text) { stream.Write(text.data(), text.size()); }

// Counts the entries of /proc/self/fd, so it needs Linux's proc file system. Listing the folder
// takes a descriptor of its own, which is counted as well; that does not matter as long as results
// are compared only with each other.
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// Memory that runs out at any allocation of the opening leaves neither a
// temporary on disk nor a descriptor open: a later save would otherwise find
// the temporary still locked and never take it for stale.
TEST(ReplacingFileTest, AnOpeningThatRunsOutOfMemoryLeavesNothing) {
  support::TTempFolder scratch;
  const std::string target = scratch / "catalog.vrb";
  support::WriteFile(target, "old catalog");
  const std::size_t descriptors = OpenDescriptors();
  // Each round allows one allocation more than the last, so the failure moves through the opening
  // one allocation at a time: with 0 the first fails, with 1 the second, until a round gets
  // through.
  for (long allowed = 0;; ++allowed) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    bool opened = false;
    // Set after the trace text is built, so that the text's own allocations do not use up the
    // allowance meant for the constructor.
    support::AllocationsLeft = allowed;
    try {
      rt::TReplacingFileStream stream(target, FileStart);
      opened = true;
    } catch (const std::bad_alloc&) {
    }
    // The limit has to go before anything else here allocates: the checks below build lists and
    // strings and would throw bad_alloc themselves.
    support::AllocationsLeft = -1;
    if (opened) break;
    EXPECT_EQ(scratch.Entries(), Names{"catalog.vrb"});
    EXPECT_EQ(descriptors, OpenDescriptors());
    // Bounds the loop, which would otherwise run forever if the opening kept failing for a reason
    // other than the limit.
    ASSERT_LT(allowed, 10000) << "the opening never succeeded";
  }
}

TEST(ReplacingFileTest, CommitReplacesTheTarget) {
  support::TTempFolder scratch;
  const std::string target = scratch / "catalog.vrb";
  support::WriteFile(target, "old catalog");
  {
    rt::TReplacingFileStream stream(target, FileStart);
    WriteText(stream, "new catalog, longer");
    // The text has 3 + 1 + 8 + 1 + 6 = 19 bytes, against 11 in the old file, so a mix of the two
    // contents would show.
    EXPECT_EQ(stream.Size(), 19);
    EXPECT_EQ(support::ReadText(target), "old catalog");  // readers see the old file until the commit
    stream.Commit();
    EXPECT_EQ(support::ReadText(target), "new catalog, longer");
  }
  // Listed after the stream is gone, so this covers what both Commit and the destructor leave
  // behind.
  EXPECT_EQ(scratch.Entries(), Names{"catalog.vrb"});
}

TEST(ReplacingFileTest, WithoutCommitNothingChanges) {
  support::TTempFolder scratch;
  const std::string target = scratch / "catalog.vrb";
  // The length is given because a plain C string would end at the zero byte after 3 characters; 3
  // + 1 + 5 + 1 makes 10. The zero and the 0xff byte show that the old content survives byte for
  // byte.
  const std::string old = std::string("old\0bytes\xff", 10);
  support::WriteFile(target, old);
  {
    rt::TReplacingFileStream stream(target, FileStart);
    WriteText(stream, std::string(rt::TFileStream::BufferSize + 10, 'n'));  // some of it reached the disk
  }
  EXPECT_EQ(support::ReadText(target), old);
  EXPECT_EQ(scratch.Entries(), Names{"catalog.vrb"});

  {
    // The same for a target that does not exist yet: giving up must not create it, not even empty.
    rt::TReplacingFileStream stream(scratch / "new.vrb", FileStart);
    WriteText(stream, "never committed");
  }
  EXPECT_EQ(scratch.Entries(), Names{"catalog.vrb"});
}

TEST(ReplacingFileTest, KeepsTheTargetsPermissionBits) {
  support::TTempFolder scratch;
  // None of these equals 0644, which a file newly created with 0666 gets under a umask of 022, so
  // there a commit that ignored the old bits would fail in each row.
  const mode_t modes[] = {0640, 0604, 0600, 0755};
  for (mode_t mode : modes) {
    SCOPED_TRACE(mode);
    const std::string target = scratch / "catalog.vrb";
    // From the second round on this rewrites the file committed in the round before, which works
    // because all the modes leave the owner the right to write.
    support::WriteFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    rt::TReplacingFileStream stream(target, FileStart);
    WriteText(stream, "new");
    stream.Commit();
    EXPECT_EQ(ModeOf(target), mode);
  }
}

TEST(ReplacingFileTest, NewFileGetsTheUsualBits) {
  support::TTempFolder scratch;
  const mode_t masks[] = {022, 077, 002};
  for (mode_t mask : masks) {
    SCOPED_TRACE(mask);
    // The mask is printed in decimal, so 022, 077 and 002 give new18.vrb, new63.vrb and new2.vrb.
    // Separate names matter: an existing target would pass on its own bits instead.
    const std::string target = scratch / ("new" + std::to_string(mask) + ".vrb");
    // The umask belongs to the whole process, so it is put back right after the opening. Commit
    // then runs under the previous mask, and the result shows that the one in force at the opening
    // counts.
    const mode_t previous = umask(mask);
    rt::TReplacingFileStream stream(target, FileStart);
    umask(previous);
    stream.Commit();
    // 0666 without the masked bits: 022 gives 0644, 077 gives 0600 and 002 gives 0664.
    EXPECT_EQ(ModeOf(target), 0666 & ~mask);
  }
}

// The one temporary beside the target while a save is open.
std::string OnlyTemporary(const support::TTempFolder& scratch, const std::string& targetName) {
  std::vector<std::string> temporaries;
  for (const std::string& name : scratch.Entries()) {
    if (name != targetName) temporaries.push_back(name);
  }
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. The test goes on, so the empty list is handled below instead of calling front() on
  // it.
  EXPECT_EQ(temporaries.size(), 1u);
  return temporaries.empty() ? "" : temporaries.front();
}

// Nobody else may read the bytes while they are written, whatever the
// target's bits and the umask; the target's bits come only with the rename.
TEST(ReplacingFileTest, TheTemporaryIsTheOwnersOnlyWhileItIsWritten) {
  struct TCase {
    const char* Name;
    int ExistingMode;  // -1: a new target
    mode_t Umask;
    // The bits expected after Commit: those of an existing target unchanged, or 0666 less the
    // umask for a new one.
    mode_t Committed;
  };
  // The row with 0666 and umask 077 tells the two rules apart: applying the mask to an existing
  // target would give 0600.
  const TCase cases[] = {
      {"existing 0644", 0644, 022, 0644},
      {"existing 0600", 0600, 022, 0600},
      {"existing 0666 with umask 077", 0666, 077, 0666},
      {"new file, umask 022", -1, 022, 0644},
      {"new file, umask 0", -1, 0, 0666},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    support::TTempFolder scratch;
    const std::string target = scratch / "catalog.vrb";
    if (c.ExistingMode >= 0) {
      support::WriteFile(target, "old");
      ASSERT_EQ(chmod(target.c_str(), static_cast<mode_t>(c.ExistingMode)), 0);
    }
    const mode_t previous = umask(c.Umask);
    rt::TReplacingFileStream stream(target, FileStart);
    umask(previous);
    // One byte more than the buffer holds, so the mode is looked at when content has already had
    // to leave the buffer.
    WriteText(stream, std::string(rt::TFileStream::BufferSize + 1, 'n'));
    EXPECT_EQ(ModeOf(scratch / OnlyTemporary(scratch, "catalog.vrb")), 0600u);
    stream.Commit();
    EXPECT_EQ(ModeOf(target), c.Committed);
  }
}

TEST(ReplacingFileTest, TheTemporaryNameIsDotNameBeingSavedEightLettersOrDigits) {
  // With 250 letters the full name would take 1 + 250 + 13 + 8 = 272 bytes, over the usual limit
  // of 255 for one name. Cut to 200 it takes 222, while the target itself keeps its full name.
  const std::string longName(250, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"catalog.vrb", R"(\.catalog\.vrb\.being-saved\.[A-Za-z0-9]{8})"},
      {"my films 2024", R"(\.my films 2024\.being-saved\.[A-Za-z0-9]{8})"},
      // Cut, so that the name stays within the system's limit.
      {longName, "\\." + std::string(200, 'x') + R"(\.being-saved\.[A-Za-z0-9]{8})"},
  };
  for (const auto& [name, pattern] : cases) {
    SCOPED_TRACE(name);
    support::TTempFolder scratch;
    rt::TReplacingFileStream stream(scratch / name, FileStart);
    // regex_match has to match the entire name, so extra characters before or after the pattern
    // fail too.
    EXPECT_TRUE(std::regex_match(OnlyTemporary(scratch, name), std::regex(pattern))) << OnlyTemporary(scratch, name);
  }
}

// What the folder holds before a save to catalog.vrb, and whether the save
// removes it: only temporaries of this target that no live save holds, and
// only files that the user's own save could have left, not the user's files
// that merely share such a name.
struct TLeftoverCase {
  const char* Name;
  // The name inside the scratch folder. Names must differ between rows, since all rows are laid
  // out side by side for a single save.
  const char* Entry;
  // How the entry is made. LockedFile is a file on which the test holds a lock during the save;
  // the last three kinds are not regular files and ignore Content.
  enum TKind { StaleFile, LockedFile, OtherUsersFile, Folder, Fifo, LinkToAFile } Kind;
  std::string Content;
  // Set with chmod after creation, so the umask has no say in it; not applied to a link.
  mode_t Mode;
  bool Removed;
};

TEST(ReplacingFileTest, ASaveRemovesOnlyTheStaleTemporariesOfItsTarget) {
  const std::string written = std::string(FileStart) + " and more";
  // Rows mostly differ from a true leftover in one respect: name, lock, owner, kind or content. As
  // to content, a leftover is empty or begins with the whole of FileStart: "precious" stays, and
  // so does "SI", though it is the beginning of the start.
  const TLeftoverCase cases[] = {
      {"stale temporary", ".catalog.vrb.being-saved.Ab3dE6gH", TLeftoverCase::StaleFile, written, 0600, true},
      {"stale empty temporary", ".catalog.vrb.being-saved.00000000", TLeftoverCase::StaleFile, "", 0600, true},
      {"stale, just the start", ".catalog.vrb.being-saved.00000001", TLeftoverCase::StaleFile, std::string(FileStart),
       0600, true},
      {"temporary of a live save", ".catalog.vrb.being-saved.LiveSave", TLeftoverCase::LockedFile, written, 0600,
       false},
      {"another target's temporary", ".other.vrb.being-saved.Ab3dE6gH", TLeftoverCase::StaleFile, written, 0600, false},
      {"a target whose name extends this one", ".catalog.vrb.bak.being-saved.Ab3dE6gH", TLeftoverCase::StaleFile,
       written, 0600, false},
      {"seven letters", ".catalog.vrb.being-saved.Ab3dE6g", TLeftoverCase::StaleFile, written, 0600, false},
      {"nine letters", ".catalog.vrb.being-saved.Ab3dE6gHi", TLeftoverCase::StaleFile, written, 0600, false},
      {"not a letter", ".catalog.vrb.being-saved.Ab3-E6gH", TLeftoverCase::StaleFile, written, 0600, false},
      {"no leading dot", "catalog.vrb.being-saved.Ab3dE6gH", TLeftoverCase::StaleFile, written, 0600, false},
      {"no marker", ".catalog.vrb.Ab3dE6gH", TLeftoverCase::StaleFile, written, 0600, false},
      {"a private dated copy", ".catalog.vrb.20241224", TLeftoverCase::StaleFile, written, 0600, false},
      // A save killed just before its rename has given the temporary the
      // target's bits: they do not tell a leftover from a file of the user's.
      {"stale with read-only bits", ".catalog.vrb.being-saved.20241224", TLeftoverCase::StaleFile, written, 0444, true},
      {"a note readable by all", ".catalog.vrb.being-saved.Original", TLeftoverCase::StaleFile, "precious", 0644,
       false},
      {"a private note", ".catalog.vrb.being-saved.Private0", TLeftoverCase::StaleFile, "precious", 0600, false},
      {"shorter than the start", ".catalog.vrb.being-saved.Private1", TLeftoverCase::StaleFile,
       std::string(FileStart).substr(0, 2), 0600, false},
      {"stale, readable by all", ".catalog.vrb.being-saved.Copy0000", TLeftoverCase::StaleFile, written, 0644, true},
      {"stale, executable", ".catalog.vrb.being-saved.Script00", TLeftoverCase::StaleFile, written, 0700, true},
      {"another user's", ".catalog.vrb.being-saved.Others00", TLeftoverCase::OtherUsersFile, written, 0600, false},
      {"a folder", ".catalog.vrb.being-saved.F0lder00", TLeftoverCase::Folder, "", 0700, false},
      {"a FIFO", ".catalog.vrb.being-saved.F1f0F1f0", TLeftoverCase::Fifo, "", 0600, false},
      {"a link to a file", ".catalog.vrb.being-saved.L1nkL1nk", TLeftoverCase::LinkToAFile, "", 0600, false},
  };
  // Stale temporaries go whether or not the save is committed, so both rounds expect the same
  // entries and differ only in the target's content.
  for (const bool committed : {true, false}) {
    SCOPED_TRACE(committed ? "committed" : "abandoned");
    support::TTempFolder scratch;
    std::filesystem::create_directory(scratch / "elsewhere");
    // What the link points to has the content and bits of a real leftover, so a check that
    // followed the link would wrongly accept it.
    support::WriteFile(scratch / "elsewhere/linked", written);
    ASSERT_EQ(chmod((scratch / "elsewhere/linked").c_str(), 0600), 0);
    support::WriteFile(scratch / "catalog.vrb", "old");
    std::vector<int> lockHolders;
    Names kept = {"catalog.vrb", "elsewhere"};
    for (const TLeftoverCase& c : cases) {
      const std::string path = scratch / c.Entry;
      switch (c.Kind) {
        case TLeftoverCase::StaleFile: support::WriteFile(path, c.Content); break;
        case TLeftoverCase::LockedFile: {
          support::WriteFile(path, c.Content);
          // flock locks belong to the open file description, so this handle conflicts with one the
          // stream opens itself, even within one process. The handle must stay open until the save
          // is over, as closing it releases the lock.
          const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
          ASSERT_EQ(flock(handle, LOCK_EX | LOCK_NB), 0);
          lockHolders.push_back(handle);
          break;
        }
        case TLeftoverCase::OtherUsersFile:
          // Only root can give a file away; otherwise the row is left out.
          support::WriteFile(path, c.Content);
          // On failure the file is removed and continue goes to the next row, skipping the entry
          // in kept as well; otherwise the list would expect a file that is not there.
          if (chown(path.c_str(), 65534, 65534) != 0) {
            std::filesystem::remove(path);
            continue;
          }
          break;
        case TLeftoverCase::Folder: std::filesystem::create_directory(path); break;
        case TLeftoverCase::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case TLeftoverCase::LinkToAFile: std::filesystem::create_symlink(scratch / "elsewhere/linked", path); break;
      }
      // chmod follows links and would act on elsewhere/linked instead of the link.
      if (c.Kind != TLeftoverCase::LinkToAFile) {
        ASSERT_EQ(chmod(path.c_str(), c.Mode), 0) << c.Name;
      }
      if (!c.Removed) kept.push_back(c.Entry);
    }
    // The comparison below is element by element, so the rows' order has to give way to sorted
    // order.
    std::sort(kept.begin(), kept.end());
    {
      rt::TReplacingFileStream stream(scratch / "catalog.vrb", FileStart);
      WriteText(stream, "new");
      if (committed) stream.Commit();
    }
    EXPECT_EQ(scratch.Entries(), kept);
    EXPECT_EQ(support::ReadText(scratch / "catalog.vrb"), committed ? "new" : "old");
    EXPECT_EQ(support::ReadText(scratch / "elsewhere/linked"), written);
    // The entry list proves only that the name is still there; this shows that the user's note was
    // not overwritten either.
    EXPECT_EQ(support::ReadText(scratch / ".catalog.vrb.being-saved.Original"), "precious");
    // Released only after the checks, so the "live" save stays live for the whole life of the
    // stream.
    for (const int handle : lockHolders) close(handle);
  }
}

// Two saves of one target at once: the second takes the first's temporary
// for one in use, and both can finish.
TEST(ReplacingFileTest, ConcurrentSavesOfOneTargetKeepEachOthersTemporary) {
  support::TTempFolder scratch;
  const std::string target = scratch / "catalog.vrb";
  rt::TReplacingFileStream first(target, FileStart);
  WriteText(first, "first");
  rt::TReplacingFileStream second(target, FileStart);
  WriteText(second, "second");
  // The target did not exist before, so the two entries are the two temporaries; opening the
  // second stream removed nothing.
  EXPECT_EQ(scratch.Entries().size(), 2u);

  first.Commit();
  EXPECT_EQ(support::ReadText(target), "first");
  // A third save after the first's rename must not take the second's
  // temporary for stale either.
  { rt::TReplacingFileStream third(target, FileStart); }
  // The last commit wins: it replaces what the first one put there. It would fail if the third
  // opening had removed this stream's temporary.
  second.Commit();
  EXPECT_EQ(support::ReadText(target), "second");
  // Checked while first and second are still alive: each commit has moved its temporary away, and
  // the third stream dropped its own.
  EXPECT_EQ(scratch.Entries(), Names{"catalog.vrb"});
}

// Replacing puts a new file under the target's name: another name for the
// old file still shows the old bytes.
TEST(ReplacingFileTest, OtherHardLinksKeepTheOldContent) {
  support::TTempFolder scratch;
  const std::string target = scratch / "catalog.vrb";
  support::WriteFile(target, "old");
  // Both names now lead to the same file, so writing into the old file in place would change what
  // backup.vrb shows.
  ASSERT_EQ(link(target.c_str(), (scratch / "backup.vrb").c_str()), 0);
  rt::TReplacingFileStream stream(target, FileStart);
  WriteText(stream, "new");
  stream.Commit();
  EXPECT_EQ(support::ReadText(target), "new");
  EXPECT_EQ(support::ReadText(scratch / "backup.vrb"), "old");
}

// Links and names are relative to the scratch folder; "%s" in a link's text is replaced by that
// folder's path to make an absolute link.
struct TLinkCase {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Links;  // link name -> what it holds
  std::string SavedAs;                                     // the name given to the stream
  std::string Replaced;                                    // the file that gets the bytes
};

TEST(ReplacingFileTest, SavingThroughASymbolicLinkKeepsTheLink) {
  // Each link is resolved from the folder it lies in: data/hop.vrb holding "../real.vrb" leads to
  // real.vrb at the top. With alias pointing to data/deep, "alias/../real.vrb" means
  // data/real.vrb; cancelling "alias/.." as text would give the top real.vrb instead.
  const TLinkCase cases[] = {
      {"relative link", {{"link.vrb", "real.vrb"}}, "link.vrb", "real.vrb"},
      {"link into a folder", {{"link.vrb", "data/real.vrb"}}, "link.vrb", "data/real.vrb"},
      {"chain through folders",
       {{"data/hop.vrb", "../real.vrb"}, {"link.vrb", "data/hop.vrb"}},
       "link.vrb",
       "real.vrb"},
      {"link to a folder on the way",
       {{"alias", "data"}, {"link.vrb", "alias/../data/real.vrb"}},
       "link.vrb",
       "data/real.vrb"},
      {"absolute link", {{"link.vrb", "%s/data/real.vrb"}}, "link.vrb", "data/real.vrb"},
      {"dangling link", {{"link.vrb", "data/new.vrb"}}, "link.vrb", "data/new.vrb"},
      // After a link to a folder, ".." is the parent of the link's target.
      {"dot-dot after a linked folder in the name", {{"alias", "data/deep"}}, "alias/../real.vrb", "data/real.vrb"},
      {"dot-dot after a linked folder in a link",
       {{"alias", "data/deep"}, {"link.vrb", "alias/../real.vrb"}},
       "link.vrb",
       "data/real.vrb"},
  };
  for (const TLinkCase& row : cases) {
    SCOPED_TRACE(row.Name);
    support::TTempFolder scratch;
    std::filesystem::create_directories(scratch / "data/deep");
    // Both candidates exist with the same old content, so bytes that land in the wrong one are
    // noticed.
    support::WriteFile(scratch / "real.vrb", "old");
    support::WriteFile(scratch / "data/real.vrb", "old");
    for (const auto& [name, destination] : row.Links) {
      std::string held = destination;
      if (const auto at = held.find("%s"); at != std::string::npos) held.replace(at, 2, scratch.Path());
      std::filesystem::create_symlink(held, scratch / name);
    }
    ASSERT_EQ(chmod((scratch / "data/real.vrb").c_str(), 0640), 0);

    {
      rt::TReplacingFileStream stream(scratch / row.SavedAs, FileStart);
      WriteText(stream, "new");
      stream.Commit();
    }
    // A rename onto the link's own name would have turned it into a regular file, even though
    // reading through that name would still give the new bytes.
    for (const auto& [name, destination] : row.Links) {
      EXPECT_TRUE(std::filesystem::is_symlink(scratch / name)) << name;
    }
    EXPECT_EQ(support::ReadText(scratch / row.Replaced), "new");
    EXPECT_EQ(support::ReadText(scratch / row.SavedAs), "new");
    // The bits kept are those of the file at the end of the links, set to 0640 above.
    if (row.Replaced == "data/real.vrb") {
      EXPECT_EQ(ModeOf(scratch / "data/real.vrb"), 0640u);
    }
    if (row.Replaced != "real.vrb") {
      EXPECT_EQ(support::ReadText(scratch / "real.vrb"), "old");
    }
  }
}

TEST(ReplacingFileTest, TargetsThatCannotBeReplaced) {
  support::TTempFolder scratch;
  std::filesystem::create_directory(scratch / "folder");
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
  // Each link points to the other, so resolving either one never ends at a file.
  std::filesystem::create_symlink("loop2", scratch / "loop1");
  std::filesystem::create_symlink("loop1", scratch / "loop2");
  support::WriteFile(scratch / "file", "x");
  // The names below are relative but the messages show full paths. Resolving links in the scratch
  // path makes the expected text match the current folder as the system reports it, also when the
  // temporary folder is itself reached through a link.
  const std::string real = std::filesystem::canonical(scratch.Path());
  support::TCurrentFolder current(scratch.Path());

  const std::pair<std::string, std::string> cases[] = {
      {"missing/out.vrb", "Cannot create file \"%s/missing/out.vrb\". No such file or directory"},
      {"file/out.vrb", "Cannot create file \"%s/file/out.vrb\". Not a directory"},
      {"folder", "Cannot create file \"%s/folder\". Is a directory"},
      {"fifo", "Cannot create file \"%s/fifo\". Not a regular file"},
      {"loop1", "Cannot create file \"%s/loop1\". Too many levels of symbolic links"},
      {"", "Cannot create file \"\". No such file or directory"},
  };
  for (const auto& [name, pattern] : cases) {
    SCOPED_TRACE(name);
    std::string expected = pattern;
    if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, real);
    try {
      // All these cases must fail in the constructor: nothing is written or committed, and
      // reaching the next line is a failure.
      rt::TReplacingFileStream stream(name, FileStart);
      ADD_FAILURE() << "accepted";
    } catch (const rt::EFCreateError& failure) {
      EXPECT_EQ(failure.Message, expected);
    }
  }
  // No temporary remains and no entry was replaced, including the two links of the loop.
  EXPECT_EQ(scratch.Entries(), (Names{"fifo", "file", "folder", "loop1", "loop2"}));
}

TEST(ReplacingFileTest, UnwritableTargetOrFolderIsPermissionDenied) {
  support::TTempFolder scratch;
  // Lets the unprivileged user pass through the scratch folder; otherwise the save could be
  // refused here, before it reaches the folder under test.
  ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
  std::filesystem::create_directory(scratch / "open");
  std::filesystem::create_directory(scratch / "closed");
  ASSERT_EQ(chmod((scratch / "open").c_str(), 0777), 0);
  // Closed to its owner too, who runs the test when it is not root.
  ASSERT_EQ(chmod((scratch / "closed").c_str(), 0555), 0);
  const std::string readOnly = scratch / "open/read-only.vrb";
  support::WriteFile(readOnly, "keep me");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);

  // The folder would allow a rename over the read-only file; the file's own
  // bits must still be honoured.
  const std::string targets[] = {readOnly, scratch / "closed/new.vrb"};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    // Root is not held back by permission bits, so the save has to run as an ordinary user for the
    // refusal to show. An empty result means that this was not possible, and the test is skipped.
    const auto message = support::FailureAsUnprivileged([&] {
      rt::TReplacingFileStream stream(target, FileStart);
      WriteText(stream, "replaced");
      stream.Commit();
    });
    if (!message) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(*message, "Cannot create file \"" + target + "\". Permission denied");
  }
  EXPECT_EQ(support::ReadText(readOnly), "keep me");
  // An iterator equal to the end iterator means that the folder is empty, so no temporary was left
  // in it.
  EXPECT_EQ(std::filesystem::directory_iterator(scratch / "closed"), std::filesystem::directory_iterator());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch / "open"), std::filesystem::directory_iterator()),
            1);
}

// A folder with write and search rights but no read right would let the
// temporary be created and renamed, but cannot be opened to be synced: the
// save fails before anything is written, with the old file in place.
TEST(ReplacingFileTest, AFolderThatCannotBeOpenedFailsBeforeTheRename) {
  support::TTempFolder scratch;
  ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
  const std::string folder = scratch / "unreadable";
  const std::string target = folder + "/catalog.vrb";
  std::filesystem::create_directory(folder);
  support::WriteFile(target, "old");
  // Mode 0300 grants rights to the owner alone and does not bind root, so under root the folder
  // and its file first go to another user. The file is handed over too, so that its ownership is
  // not what makes the save fail.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(folder.c_str(), 0300), 0);

  const auto message = support::FailureAsUnprivileged([&] {
    rt::TReplacingFileStream stream(target, FileStart);
    WriteText(stream, "new");
    stream.Commit();
  });
  // Gives the read right back so that the folder can be listed below. It comes before the skip, so
  // a skipped test does not leave the folder unreadable.
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  if (!message) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(*message, "Cannot create file \"" + target + "\". Permission denied");
  EXPECT_EQ(support::ReadText(target), "old");
  // The single entry is the old target; a temporary would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(ReplacingFileTest, FailedRenameLeavesNoTemporary) {
  support::TTempFolder scratch;
  const std::string target = scratch / "catalog.vrb";
  support::WriteFile(target, "old");
  {
    rt::TReplacingFileStream stream(target, FileStart);
    WriteText(stream, "new");
    // Someone puts a non-empty folder where the file was.
    std::filesystem::remove(target);
    std::filesystem::create_directory(target);
    // The file inside matters: a folder with content cannot simply be removed to make room for the
    // new file.
    support::WriteFile(target + "/inside", "x");
    try {
      stream.Commit();
      ADD_FAILURE() << "renamed over a folder";
    } catch (const rt::EFCreateError& failure) {
      EXPECT_EQ(failure.Message, "Cannot create file \"" + target + "\". Is a directory");
    }
    // After a failed Commit the stream accepts no more bytes, so a caller that ignores the failure
    // cannot go on writing as if the save were still open.
    EXPECT_THROW(WriteText(stream, "more"), rt::EWriteError);
  }
  // The one entry left is now the folder under the target's name; the temporary is gone although
  // the rename failed.
  EXPECT_EQ(scratch.Entries(), Names{"catalog.vrb"});
  EXPECT_TRUE(std::filesystem::is_directory(target));
}

TEST(ReplacingFileTest, ReadsBackWhatWasWrittenBeforeTheCommit) {
  support::TTempFolder scratch;
  rt::TReplacingFileStream stream(scratch / "catalog.vrb", FileStart);
  stream.WriteString("header");
  stream.WriteInt32(41);
  // Moves back to the start within the uncommitted content; the values are then read in the order
  // in which they were written.
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadString(), "header");
  EXPECT_EQ(stream.ReadInt32(), 41);
  // Equal only if the two reads took exactly the bytes that the two writes produced, with nothing
  // left over.
  EXPECT_EQ(stream.Position(), stream.Size());
}

}  // namespace
