// Which backup the options and the environment ask for, read as cp reads
// them: the option's CONTROL over $VERSION_CONTROL over "existing", any
// unambiguous beginning of a name, and the suffix's fallbacks.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/backup_control.h"
#include "runtime/exceptions.h"

namespace {

using rt::TBackupKind;

// Passes option and environment values straight to cli::BackupPolicyOf and checks the kind and
// suffix it returns, or the message it throws, without touching the real environment. The first
// test tables the accepted choices; the second turns each failure into a string to compare. Absent
// and empty are separate inputs: an empty CONTROL gives way to $VERSION_CONTROL, while an empty
// suffix option yields "~" even where the environment has ".bak".
TEST(BackupControl, OptionsAndEnvironmentChooseAsCpDoes) {
  struct TCase {
    const char* Name;
    bool Wanted;
    std::optional<std::string> Control, Suffix;
    const char* VersionControl;
    const char* SimpleSuffix;
    TBackupKind Kind;
    std::string ExpectedSuffix;
  };
  const TCase cases[] = {
      {"no option", false, {}, {}, "numbered", ".bak", TBackupKind::None, ".bak"},
      {"-b alone", true, {}, {}, nullptr, nullptr, TBackupKind::Existing, "~"},
      {"-b with $VERSION_CONTROL", true, {}, {}, "numbered", nullptr, TBackupKind::Numbered, "~"},
      {"-b with an empty $VERSION_CONTROL", true, {}, {}, "", nullptr, TBackupKind::Existing, "~"},
      {"CONTROL over $VERSION_CONTROL", true, "simple", {}, "numbered", nullptr, TBackupKind::Simple, "~"},
      {"an empty CONTROL", true, "", {}, "numbered", nullptr, TBackupKind::Numbered, "~"},
      {"none", true, "none", {}, nullptr, nullptr, TBackupKind::None, "~"},
      {"off", true, "off", {}, nullptr, nullptr, TBackupKind::None, "~"},
      {"t", true, "t", {}, nullptr, nullptr, TBackupKind::Numbered, "~"},
      {"nil", true, "nil", {}, nullptr, nullptr, TBackupKind::Existing, "~"},
      {"never", true, "never", {}, nullptr, nullptr, TBackupKind::Simple, "~"},
      {"a beginning of one name", true, "nu", {}, nullptr, nullptr, TBackupKind::Numbered, "~"},
      {"a beginning of two names of one method", true, "s", {}, nullptr, nullptr, TBackupKind::Simple, "~"},
      {"-S", true, {}, ".old", nullptr, ".bak", TBackupKind::Existing, ".old"},
      {"$SIMPLE_BACKUP_SUFFIX", true, {}, {}, nullptr, ".bak", TBackupKind::Existing, ".bak"},
      {"a suffix with a slash", true, {}, "/x", nullptr, nullptr, TBackupKind::Existing, "~"},
      {"an empty suffix", true, {}, "", nullptr, ".bak", TBackupKind::Existing, "~"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const rt::TBackupPolicy policy =
        cli::BackupPolicyOf(c.Wanted, c.Control, c.Suffix, c.VersionControl, c.SimpleSuffix);
    // Compared as integers, so a mismatch prints two numbers and the enum needs no printer.
    EXPECT_EQ(static_cast<int>(c.Kind), static_cast<int>(policy.Kind));
    EXPECT_EQ(c.ExpectedSuffix, policy.Suffix);
  }
}

// "n" begins none, nil, never and numbered, which stand for different methods, so it is refused,
// while "s" passes above because its names share one. The message ends with the source of the bad
// word, so the same mistake reads differently for the option and the variable.
TEST(BackupControl, ANameOfNoMethodOrOfTwoFailsNamingWhereItCameFrom) {
  const auto failure = [](const std::optional<std::string>& control, const char* environment) {
    try {
      cli::BackupPolicyOf(true, control, std::nullopt, environment, nullptr);
    } catch (const rt::Exception& e) {
      return e.Message;
    }
    // Reached when the call returns normally. The std::string is needed because both returns of
    // the lambda must deduce one type, that of Message.
    return std::string("(no failure)");
  };
  EXPECT_EQ("invalid argument 'sometimes' for 'backup type'", failure("sometimes", nullptr));
  EXPECT_EQ("ambiguous argument 'n' for 'backup type'", failure("n", nullptr));
  EXPECT_EQ("invalid argument 'x' for '$VERSION_CONTROL'", failure(std::nullopt, "x"));
  // The environment is not read once the option decides.
  EXPECT_EQ("(no failure)", failure("simple", "x"));
}

}  // namespace
