// Saving never costs the user the catalog already on disk: a save that
// fails after any number of bytes, a save over the file that was loaded, a
// process killed midway, a full disk and a refused folder all leave the old
// target byte for byte and no temporary file beside it (a killed process
// cannot clean up; the next save removes what it left). Replacing keeps
// permission bits and symbolic links.

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "child_program.h"
#include "fuzz/round_trip_check.h"
#include "runtime/exceptions.h"
#include "support/forked_child.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

using support::InChild;
using support::ReadText;
using support::TTempFolder;
using support::WriteFile;

// A catalog of `movies` movies, each with `pictureBytes` stored bytes.
cat::TRef<cat::TMovieList> MakeCatalog(int movies, std::size_t pictureBytes, const std::string& info) {
  cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->Properties.CatalogInfo1 = info;
  for (int i = 0; i < movies; ++i) {
    cat::TMovie& movie = *list->Add();
    movie.SetNumber(i + 1);
    movie.SetOriginalTitle(info + " " + std::to_string(i));
    movie.SetPicture(".png");
    const std::span<std::uint8_t> data = movie.PictureData.emplace(pictureBytes);
    for (std::size_t b = 0; b < data.size(); ++b) data[b] = static_cast<std::uint8_t>(b ^ static_cast<std::size_t>(i));
  }
  return list;
}

std::string AsText(const fuzzcheck::TBytes& bytes) { return {bytes.begin(), bytes.end()}; }

// A write the system refused names its reason, as a read does.
std::string SaveFailure(const std::string& target, int errorNumber) {
  return "Unable to save file \"" + target + "\": " + rt::SystemErrorText(errorNumber);
}

// The message `action` fails with, or "" when it succeeds.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const rt::Exception& e) {
    return e.Message;
  }
  return "";
}

// SaveToFile in a child whose files cannot grow past `limit` bytes: the
// system refuses the write that would cross it (EFBIG, with SIGXFSZ ignored).
std::string SaveWithFileSizeLimit(const cat::TMovieList& list, const std::string& target, rlim_t limit) {
  return InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return std::string("(setrlimit failed)");
    return FailureOf([&] { list.SaveToFile(target, 41); });
  });
}

std::vector<rlim_t> LimitsAcross(std::size_t size) {
  std::vector<rlim_t> limits = {0, 1, 64, 65, 66, 100};
  for (std::size_t step = 1; step < 24; ++step) limits.push_back(size * step / 24);
  limits.push_back(size - 1);
  return limits;
}

TEST(SaveFault, AWriteFailureAfterAnyNumberOfBytesKeepsTheOldTarget) {
  TTempFolder folder;
  const std::string target = folder / "target.vrb";
  MakeCatalog(2, 100, "old")->SaveToFile(target, 41);
  const std::string old = ReadText(target);
  // Larger than the file stream's buffer, so writes fail both inside it
  // and on the way around it.
  const cat::TRef<cat::TMovieList> list = MakeCatalog(4, 300 * 1024, "new");
  const fuzzcheck::TBytes saved = fuzzcheck::SaveToBytes(*list, 41);

  for (const rlim_t limit : LimitsAcross(saved.size())) {
    SCOPED_TRACE("file size limit " + std::to_string(limit) + " of " + std::to_string(saved.size()));
    EXPECT_EQ(SaveFailure(target, EFBIG), SaveWithFileSizeLimit(*list, target, limit));
    EXPECT_EQ(old, ReadText(target));
    EXPECT_EQ(std::vector<std::string>{"target.vrb"}, folder.Entries());
  }
  // The injector itself: a limit of exactly the size lets the save through.
  EXPECT_EQ("", SaveWithFileSizeLimit(*list, target, saved.size()));
  EXPECT_EQ(AsText(saved), ReadText(target));
  EXPECT_EQ(std::vector<std::string>{"target.vrb"}, folder.Entries());
}

TEST(SaveFault, SavingOverTheLoadedFileFailsWithoutTouchingItThenReplacesIt) {
  TTempFolder folder;
  const std::string target = folder / "catalog.vrb";
  MakeCatalog(3, 200 * 1024, "loaded")->SaveToFile(target, 41);
  const std::string old = ReadText(target);
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(target);
  list->Add()->SetOriginalTitle("one more");
  const fuzzcheck::TBytes saved = fuzzcheck::SaveToBytes(*list, 41);

  for (const rlim_t limit : {rlim_t{0}, rlim_t{old.size() / 2}, rlim_t{old.size()}, rlim_t{saved.size() - 1}}) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    EXPECT_EQ(SaveFailure(target, EFBIG), SaveWithFileSizeLimit(*list, target, limit));
    EXPECT_EQ(old, ReadText(target));
    EXPECT_EQ(std::vector<std::string>{"catalog.vrb"}, folder.Entries());
  }
  list->SaveToFile(target, 41);
  EXPECT_EQ(AsText(saved), ReadText(target));
  EXPECT_EQ(std::vector<std::string>{"catalog.vrb"}, folder.Entries());
}

TEST(SaveFault, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile) {
  TTempFolder folder;
  const std::string target = folder / "target.vrb";
  MakeCatalog(2, 1000, "old")->SaveToFile(target, 41);
  const std::string old = ReadText(target);
  const std::vector<std::string> save = {"save", target, "300", "16384"};

  const auto started = std::chrono::steady_clock::now();
  const cattest::TChildResult complete = cattest::RunChild(save, folder / "out");
  const auto duration = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(0, complete.ExitCode) << complete.Out;
  const std::string fresh = ReadText(target);
  ASSERT_EQ(300, fuzzcheck::LoadFromBytes({fresh.begin(), fresh.end()})->Count());
  ASSERT_NE(old, fresh);

  std::mt19937 random(20240613);  // fixed, so that a failing run can be repeated
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(duration * 3 / 2).count();
  std::uniform_int_distribution<long long> moment(0, longest);
  const auto temporaries = [&] {
    std::vector<std::string> names;
    for (const std::string& name : folder.Entries()) {
      if (name == "target.vrb" || name == "out") continue;
      EXPECT_EQ(0u, name.rfind(".target.vrb.", 0)) << "unexpected file " << name;
      names.push_back(name);
    }
    return names;
  };
  int keptOld = 0, replaced = 0, killedMidSave = 0;
  // The latest kill that came before the save's temporary and the earliest
  // that came after its rename: where the save itself must lie.
  long long before = 0, after = longest;
  const auto killAt = [&](long long wait) {
    WriteFile(target, old);
    const std::vector<std::string> earlier = temporaries();
    const pid_t child = cattest::StartChild(save, folder / "out");
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    kill(child, SIGKILL);
    cattest::WaitForChild(child, folder / "out");

    const std::string now = ReadText(target);
    EXPECT_TRUE(now == old || now == fresh) << "the target is neither file, " << now.size() << " bytes";
    (now == old ? keptOld : replaced)++;
    // A temporary of its own left behind: killed between its creation and
    // the rename. Those of earlier rounds stay until a save gets that far.
    bool midSave = false;
    for (const std::string& name : temporaries()) {
      if (std::find(earlier.begin(), earlier.end(), name) == earlier.end()) midSave = true;
    }
    if (midSave) {
      ++killedMidSave;
    } else if (now == old) {
      before = std::max(before, wait);
    } else {
      after = std::min(after, wait);
    }
  };
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    killAt(moment(random));
  }
  // The save is short beside the start of a process (much shorter under
  // sanitizers), so random moments may all miss it: then aim between the
  // two bounds until one lands in it.
  for (int aimed = 0; killedMidSave == 0 && aimed < 50; ++aimed) {
    SCOPED_TRACE("aimed kill " + std::to_string(aimed));
    killAt(before < after ? (before + after) / 2 : moment(random));
  }
  std::printf("[ killed  ] %d saves: %d kept the old file, %d had replaced it, %d killed mid-save\n",
              keptOld + replaced, keptOld, replaced, killedMidSave);
  EXPECT_GT(killedMidSave, 0) << "no kill landed while a save was writing";

  // The next save that runs to its end leaves only the target.
  ASSERT_EQ(0, cattest::RunChild(save, folder / "out").ExitCode);
  EXPECT_EQ((std::vector<std::string>{"out", "target.vrb"}), folder.Entries());
  EXPECT_EQ(fresh, ReadText(target));
}

// Replacing an existing target: what stays of the old file besides its bytes.
struct TReplaceCase {
  const char* Name;
  std::function<void(const TTempFolder&, const std::string& old)> Prepare;
  const char* SaveTo;
  std::function<void(const TTempFolder&, const std::string& saved)> Check;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, lstat(path.c_str(), &info)) << path;
  return info.st_mode;
}

TReplaceCase KeepsMode(const char* name, mode_t mode) {
  return {name,
          [mode](const TTempFolder& f, const std::string& old) {
            WriteFile(f / "target.vrb", old);
            ASSERT_EQ(0, chmod((f / "target.vrb").c_str(), mode));
          },
          "target.vrb",
          [mode](const TTempFolder& f, const std::string& saved) {
            EXPECT_EQ(saved, ReadText(f / "target.vrb"));
            EXPECT_EQ(mode, ModeOf(f / "target.vrb") & 07777);
            EXPECT_EQ(std::vector<std::string>{"target.vrb"}, f.Entries());
          }};
}

void ExpectLink(const TTempFolder& f, const std::string& link, const std::string& text) {
  EXPECT_TRUE(S_ISLNK(ModeOf(f / link))) << link;
  EXPECT_EQ(text, std::filesystem::read_symlink(f / link).string());
}

TEST(SaveFault, ReplacingKeepsPermissionBitsAndSymbolicLinks) {
  const std::vector<TReplaceCase> cases = {
      KeepsMode("Mode0640", 0640),
      KeepsMode("Mode0604", 0604),
      KeepsMode("Mode0755", 0755),
      KeepsMode("Mode0600", 0600),
      {"RelativeLinkIntoAFolder",
       [](const TTempFolder& f, const std::string& old) {
         std::filesystem::create_directory(f / "real");
         WriteFile(f / "real/catalog.vrb", old);
         std::filesystem::create_symlink("real/catalog.vrb", f / "link.vrb");
       },
       "link.vrb",
       [](const TTempFolder& f, const std::string& saved) {
         ExpectLink(f, "link.vrb", "real/catalog.vrb");
         EXPECT_EQ(saved, ReadText(f / "real/catalog.vrb"));
         EXPECT_EQ((std::vector<std::string>{"link.vrb", "real"}), f.Entries());
         EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(f / "real"), {}));
       }},
      {"ChainOfLinks",
       [](const TTempFolder& f, const std::string& old) {
         WriteFile(f / "file.vrb", old);
         std::filesystem::create_symlink(f / "file.vrb", f / "second.vrb");
         std::filesystem::create_symlink("second.vrb", f / "first.vrb");
       },
       "first.vrb",
       [](const TTempFolder& f, const std::string& saved) {
         ExpectLink(f, "first.vrb", "second.vrb");
         ExpectLink(f, "second.vrb", f / "file.vrb");
         EXPECT_EQ(saved, ReadText(f / "file.vrb"));
         EXPECT_EQ((std::vector<std::string>{"file.vrb", "first.vrb", "second.vrb"}), f.Entries());
       }},
      {"DanglingLinkCreatesItsFile",
       [](const TTempFolder& f, const std::string&) { std::filesystem::create_symlink("missing.vrb", f / "link.vrb"); },
       "link.vrb",
       [](const TTempFolder& f, const std::string& saved) {
         ExpectLink(f, "link.vrb", "missing.vrb");
         EXPECT_EQ(saved, ReadText(f / "missing.vrb"));
         EXPECT_EQ((std::vector<std::string>{"link.vrb", "missing.vrb"}), f.Entries());
       }},
  };
  const std::string old = AsText(fuzzcheck::SaveToBytes(*MakeCatalog(1, 10, "old"), 41));
  const cat::TRef<cat::TMovieList> list = MakeCatalog(2, 5000, "new");
  const std::string saved = AsText(fuzzcheck::SaveToBytes(*list, 41));
  for (const TReplaceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    c.Prepare(folder, old);
    ASSERT_EQ("", FailureOf([&] { list->SaveToFile(folder / c.SaveTo, 41); }));
    c.Check(folder, saved);
  }
}

TEST(SaveFault, AFolderTheUserCannotWriteIsRefusedAtCreation) {
  struct TCase {
    const char* Name;
    bool TargetExists;
  };
  const cat::TRef<cat::TMovieList> list = MakeCatalog(1, 10, "new");
  for (const TCase c : {TCase{"NewTarget", false}, TCase{"ExistingWritableTarget", true}}) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    const std::string target = folder / "target.vrb";
    if (c.TargetExists) {
      WriteFile(target, "old bytes");
      ASSERT_EQ(0, chmod(target.c_str(), 0666));
    }
    // Closed to its owner too, who runs the test when it is not root.
    ASSERT_EQ(0, chmod(folder.Path().c_str(), 0555));
    const std::optional<std::string> message = support::FailureAsUnprivileged([&] { list->SaveToFile(target, 41); });
    if (!message) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ("Cannot create file \"" + target + "\". Permission denied", *message);
    EXPECT_EQ(c.TargetExists ? std::vector<std::string>{"target.vrb"} : std::vector<std::string>{}, folder.Entries());
    if (c.TargetExists) {
      EXPECT_EQ("old bytes", ReadText(target));
    }
  }
}

constexpr const char* NoMountText = "(mounting is not permitted here)";

// In a child with a mount namespace of its own: a 1 MiB tmpfs at `folder`,
// read-only when asked, holding `old` as target.vrb; then the save. Reports
// the save's message, whether the old file is intact and what the folder holds.
std::string SaveOnSmallTmpfs(const cat::TMovieList& list, const std::string& folder, const std::string& old,
                             bool readOnly) {
  return InChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("vrbtest", folder.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
      return NoMountText;
    }
    const std::string target = folder + "/target.vrb";
    WriteFile(target, old);
    if (readOnly && mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return NoMountText;
    const std::string message = FailureOf([&] { list.SaveToFile(target, 41); });
    std::string report = message + "\n" + (ReadText(target) == old ? "old file intact" : "old file changed");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      report += "\n" + entry.path().filename().string();
    return report;
  });
}

TEST(SaveFault, AFullOrReadOnlyDiskKeepsTheOldFile) {
  const std::string old = AsText(fuzzcheck::SaveToBytes(*MakeCatalog(3, 1000, "old"), 41));
  const cat::TRef<cat::TMovieList> large = MakeCatalog(4, 512 * 1024, "new");
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "full");
    TTempFolder folder;
    const std::string target = folder / "target.vrb";
    const std::string report = SaveOnSmallTmpfs(*large, folder.Path(), old, readOnly);
    if (report == NoMountText) GTEST_SKIP() << "cannot mount a tmpfs in a namespace of our own";
    const std::string message =
        readOnly ? "Cannot create file \"" + target + "\". Read-only file system" : SaveFailure(target, ENOSPC);
    EXPECT_EQ(message + "\nold file intact\ntarget.vrb", report);
  }
}

// The order of the calls that make a save durable: the temporary's data
// reaches the disk before the rename, and the folder, opened before the
// rename, is synced after it so that the rename itself survives a power
// failure. Recorded by a library preloaded into the saving process.
TEST(SaveFault, TheDataIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
  TTempFolder folder;
  const std::string target = folder / "target.vrb";
  WriteFile(target, "old");
  const std::string log = folder / "calls";
  // The sanitizers' runtime would insist on being loaded before the library.
  const std::string command =
      "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 LD_PRELOAD=" SYNC_LOG_SHIM_PATH " SYNC_LOG=" + log +
      " " CATALOG_CHILD_PATH " save " + target + " 2 1000 > /dev/null 2>&1";
  ASSERT_EQ(0, std::system(command.c_str()));
  std::vector<std::string> lines;
  {
    std::istringstream in(ReadText(log));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  const auto find = [&](std::size_t from, std::size_t to, const std::function<bool(const std::string&)>& match) {
    for (std::size_t i = from; i < to; ++i) {
      if (match(lines[i])) return i;
    }
    return lines.size();
  };
  const auto last = [&](std::size_t before, const std::function<bool(const std::string&)>& match) {
    for (std::size_t i = before; i-- > 0;) {
      if (match(lines[i])) return i;
    }
    return lines.size();
  };
  const auto starts = [](const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; };
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  SCOPED_TRACE(all);

  const std::string temporaryStart = folder / ".target.vrb.";
  const std::size_t rename = find(0, lines.size(), [&](const std::string& l) {
    return starts(l, "rename " + temporaryStart) && l.find(" -> " + target) != std::string::npos;
  });
  ASSERT_LT(rename, lines.size()) << "no rename of the temporary onto the target";
  const std::string temporary = lines[rename].substr(7, lines[rename].find(" -> ") - 7);
  EXPECT_LT(find(0, rename, [&](const std::string& l) { return starts(l, "fsync " + temporary + " ("); }), rename)
      << "the temporary is not synced before the rename";

  const std::size_t folderSync =
      find(rename + 1, lines.size(), [&](const std::string& l) { return starts(l, "fsync " + folder.Path() + " ("); });
  ASSERT_LT(folderSync, lines.size()) << "the folder is not synced after the rename";
  const std::string handle = lines[folderSync].substr(lines[folderSync].rfind('(') + 1);
  const std::string number = handle.substr(0, handle.size() - 1);
  // The handle synced is the one opened last under that number, which must
  // come before the rename: a folder that cannot be opened then fails the
  // save while the old file is still in place.
  const std::size_t opened = last(folderSync, [&](const std::string& l) {
    return starts(l, "open-dir ") && l.size() > number.size() &&
           l.compare(l.size() - number.size() - 3, std::string::npos, " = " + number) == 0;
  });
  ASSERT_LT(opened, lines.size()) << "the folder synced was not opened as a folder";
  EXPECT_EQ("open-dir " + folder.Path() + " = " + number, lines[opened]);
  EXPECT_LT(opened, rename) << "the folder is opened only after the rename";
}

// A large save hands its temporary to the disk in steps as it is written,
// each range once and in order, all of it before the sync that the rename
// waits for: that sync then has only the last step left to wait for.
TEST(SaveFault, ALargeSaveIsHandedToTheDiskInStepsBeforeItsSync) {
  TTempFolder folder;
  const std::string target = folder / "target.vrb";
  const std::string log = folder / "calls";
  // Four stored pictures of 5 MiB: more than two steps of write-back.
  const std::string command =
      "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 LD_PRELOAD=" SYNC_LOG_SHIM_PATH " SYNC_LOG=" + log +
      " " CATALOG_CHILD_PATH " save " + target + " 4 5242880 > /dev/null 2>&1";
  ASSERT_EQ(0, std::system(command.c_str()));
  const std::string calls = ReadText(log);
  SCOPED_TRACE(calls);
  const auto size = static_cast<long long>(std::filesystem::file_size(target));
  std::istringstream in(calls);
  long long covered = 0;
  int steps = 0;
  bool synced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("fsync " + folder.Path() + "/.target.vrb.", 0) == 0) synced = true;
    if (line.rfind("write-back ", 0) != 0) continue;
    EXPECT_FALSE(synced) << "a range handed to the disk after the sync: " << line;
    std::istringstream fields(line.substr(line.rfind(' ', line.rfind(' ') - 1) + 1));
    long long offset = 0;
    long long count = 0;
    fields >> offset >> count;
    EXPECT_EQ(covered, offset) << line;
    EXPECT_GE(count, 8LL << 20) << line;
    covered = offset + count;
    ++steps;
  }
  EXPECT_TRUE(synced);
  EXPECT_EQ(2, steps);
  EXPECT_LE(covered, size);
}

}  // namespace
