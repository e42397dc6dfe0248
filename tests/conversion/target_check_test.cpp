// The target checked before a run: it fails exactly as the run's save would
// fail, and leaves the folder as it was.

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

using support::TTempFolder;

struct TTargetCase {
  const char* Name;
  const char* Target;  // as typed, relative ones against the source's folder
  // Expected of the check and of the run alike.
  bool Fails;
};

const TTargetCase TargetCases[] = {
    {"empty", "", true},
    {"new file", "target.vrb", false},
    {"existing file", "old.vrb", false},
    {"folder missing", "missing/target.vrb", true},
    {"a folder", "sub", true},
    {"a folder, with a slash", "sub/", true},
    {"below a file", "old.vrb/target.vrb", true},
    {"read-only folder", "locked/target.vrb", true},
    {"read-only file", "locked.vrb", true},
};

// Takes paths only, so it shows entries that were added or removed but not changed contents.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) names.insert(entry.path().string());
  return names;
}

class TTargetCheck : public testing::TestWithParam<TTargetCase> {};

// The check goes first and the run second on the same folder, since a run that succeeds creates or
// replaces the target and would spoil the comparison of the folder's entries.
TEST_P(TTargetCheck, FailsAsTheSave) {
  const TTargetCase& c = GetParam();
  TTempFolder folder;
  folder.Write("source.vrb", support::Catalog41({}));
  folder.Write("old.vrb", {'o', 'l', 'd'});
  folder.Write("locked.vrb", {'o', 'l', 'd'});
  folder.Write("sub/keep", {});
  folder.Write("locked/keep", {});
  // Modes are set outright, as the umask may have trimmed them at creation. Writing is open to
  // everyone here so that an unprivileged user who owns none of this can still create target.vrb.
  chmod(folder.Path().c_str(), 0777);
  // Reading and entering stay allowed, because the recursive listing in Entries would throw on a
  // folder it cannot open; only creating files inside is denied.
  chmod((folder / "locked").c_str(), 0555);
  chmod((folder / "old.vrb").c_str(), 0666);
  chmod((folder / "locked.vrb").c_str(), 0444);
  const std::string source = folder / "source.vrb";
  // Permissions bind only a user who is not root.
  support::AsUnprivilegedUser([&] {
    const std::set<std::string> before = Entries(folder.Path());
    auto check = [&] { conversion::CheckConversionTarget(source, c.Target); };
    const std::string checked = support::FailureOf(check);
    EXPECT_EQ(Entries(folder.Path()), before);
    auto run = [&] { conversion::RunConversion(source, c.Target, {}); };
    const std::string saved = support::FailureOf(run);
    // Compares the whole failure texts, so the check must give the save's own message and not
    // merely fail too. When neither fails, both sides are NoFailureText.
    EXPECT_EQ(checked, saved);
    // Needed beside the comparison above, which would also hold if both wrongly failed, or both
    // wrongly succeeded, in the same way.
    EXPECT_EQ(checked != support::NoFailureText, c.Fails) << checked;
  });
  // Gives back write permission, without which a user who is not root could not delete locked/keep
  // when the temporary folder is removed.
  chmod((folder / "locked").c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Targets, TTargetCheck, testing::ValuesIn(TargetCases),
                         [](const testing::TestParamInfo<TTargetCase>& info) {
                           // GoogleTest takes only letters, digits and underscores here, and the
                           // names must differ within the suite: "a folder, with a slash" becomes
                           // "a_folder__with_a_slash".
                           std::string name;
                           for (const char* p = info.param.Name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

}  // namespace
