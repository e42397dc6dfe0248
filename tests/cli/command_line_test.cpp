/*
 * Hands argument lists straight to cli::ParseCommandLine and compares the fields of the struct it
 * returns; the tests start no program and create no files, so the names in the lists need not
 * exist. Each test owns a table whose case type holds just the fields it looks at, and a loop
 * parses every row under a SCOPED_TRACE with the row's name. A rejected command line comes back as
 * TAction::Wrong with its message in Error. The first test also runs its table twice under
 * different values of POSIXLY_CORRECT, using a scope guard that puts the old value back.
 */
#include "cli/command_line.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using TAction = cli::TCommandLine::TAction;

// An environment variable set (or, given nullptr, unset) for one scope.
class TEnvironmentVariable {
public:
  // Copies the old value before changing anything, because the pointer from getenv may no longer
  // be valid after setenv or unsetenv.
  TEnvironmentVariable(const char* name, const char* value) : Name(name) {
    if (const char* previous = std::getenv(name)) Previous = previous;
    // The last argument 1 makes setenv replace a value that already exists; with 0 an inherited
    // value would stay and the case would test the wrong environment.
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts back what the constructor found, also when a failed ASSERT leaves the scope early, so
  // later tests in the same process see the environment they started with.
  ~TEnvironmentVariable() {
    if (Previous)
      setenv(Name.c_str(), Previous->c_str(), 1);
    else
      unsetenv(Name.c_str());
  }
  // A copy would restore the variable a second time, possibly after someone else had changed it.
  TEnvironmentVariable(const TEnvironmentVariable&) = delete;
  TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
  std::string Name;
  // Empty optional means the variable was not set at all, which differs from being set to an empty
  // string; the destructor must unset in the first case and set in the second.
  std::optional<std::string> Previous;
};

// Help, version and errors are decided by whichever comes first: "-V --help" gives Version, and
// "--fast --help" gives Wrong. --check does not end the decision in that way, so "--check --help"
// still gives Help.
TEST(ParseCommandLine, Cases) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TAction Action;
    // Left empty where they do not apply: Target for a check, both names for Help, Version and
    // Wrong, and Error for whatever parsed.
    std::string Source, Target, Error;
  };
  // Long names may be shortened while they stay unique: "--ch" can only be --check, but "--c" also
  // fits --codepage. "--=x" has an empty name, which is a prefix of all twelve long options, so
  // its message lists them all. Adding a long option therefore changes that row and may make a
  // shortened name used in these tables ambiguous.
  const TCase cases[] = {
      {"source and target", {"in.vrb", "out.vrb"}, TAction::Convert, "in.vrb", "out.vrb", ""},
      {"lone dash is a file name", {"-", "out.vrb"}, TAction::Convert, "-", "out.vrb", ""},
      {"names after --", {"--", "--help", "-x.vrb"}, TAction::Convert, "--help", "-x.vrb", ""},
      {"help", {"--help"}, TAction::Help, "", "", ""},
      {"help among names", {"in.vrb", "--help", "out.vrb"}, TAction::Help, "", "", ""},
      {"version", {"--version"}, TAction::Version, "", "", ""},
      {"nothing", {}, TAction::Wrong, "", "", "Expected a source and a target file, got 0 names"},
      {"one name", {"in.vrb"}, TAction::Wrong, "", "", "Expected a source and a target file, got 1 name"},
      {"three names", {"a", "b", "c"}, TAction::Wrong, "", "", "Expected a source and a target file, got 3 names"},
      {"short help", {"-h", "a", "b"}, TAction::Help, "", "", ""},
      {"short version", {"-V"}, TAction::Version, "", "", ""},
      {"version abbreviated", {"--vers"}, TAction::Version, "", "", ""},
      {"help abbreviated to one letter", {"--h"}, TAction::Help, "", "", ""},
      {"check abbreviated", {"--ch", "in.vrb"}, TAction::Check, "in.vrb", "", ""},
      {"first of help and version wins", {"-V", "--help"}, TAction::Version, "", "", ""},
      {"an error before help", {"--fast", "--help"}, TAction::Wrong, "", "", "unrecognized option '--fast'"},
      {"lower-case v is no option", {"-v", "a", "b"}, TAction::Wrong, "", "", "invalid option -- 'v'"},
      {"unknown letter in a cluster", {"-xh"}, TAction::Wrong, "", "", "invalid option -- 'x'"},
      {"unknown letter after a long option", {"--check", "-xV", "a"}, TAction::Wrong, "", "", "invalid option -- 'x'"},
      {"unknown long option", {"a", "b", "--checks"}, TAction::Wrong, "", "", "unrecognized option '--checks'"},
      {"unknown long option with a value",
       {"--fast=1", "a", "b"},
       TAction::Wrong,
       "",
       "",
       "unrecognized option '--fast=1'"},
      {"option given a value",
       {"--check=yes", "a"},
       TAction::Wrong,
       "",
       "",
       "option '--check' doesn't allow an argument"},
      {"abbreviation given a value", {"--he=1"}, TAction::Wrong, "", "", "option '--help' doesn't allow an argument"},
      {"empty name matches every option",
       {"--=x"},
       TAction::Wrong,
       "",
       "",
       "option '--=x' is ambiguous; possibilities: '--backup' '--check' '--codepage' '--help' '--json' '--locale' "
       "'--map' '--no-recover' '--quiet' '--search' '--suffix' '--version'"},
      {"c is ambiguous",
       {"--c", "a"},
       TAction::Wrong,
       "",
       "",
       "option '--c' is ambiguous; possibilities: '--check' '--codepage'"},
      {"check", {"--check", "in.vrb"}, TAction::Check, "in.vrb", "", ""},
      {"check after the name", {"in.vrb", "--check"}, TAction::Check, "in.vrb", "", ""},
      {"check a name after --", {"--check", "--", "--help"}, TAction::Check, "--help", "", ""},
      {"check is no file name after --", {"--", "--check", "b"}, TAction::Convert, "--check", "b", ""},
      {"help wins over check", {"--check", "--help"}, TAction::Help, "", "", ""},
      {"check without a name", {"--check"}, TAction::Wrong, "", "", "Expected one source file to check, got 0 names"},
      {"check with a target",
       {"--check", "a", "b"},
       TAction::Wrong,
       "",
       "",
       "Expected one source file to check, got 2 names"},
  };
  // Options stand anywhere among the names, also where the environment
  // asks the C library to stop at the first name.
  for (const bool posixlyCorrect : {false, true}) {
    // Stacks with the trace of the row below, so a failure names both the environment and the
    // case.
    SCOPED_TRACE(posixlyCorrect ? "POSIXLY_CORRECT set" : "POSIXLY_CORRECT unset");
    // Must be alive while ParseCommandLine runs, and lives for one pass of the outer loop; the old
    // value is back before the next pass sets its own.
    const TEnvironmentVariable variable("POSIXLY_CORRECT", posixlyCorrect ? "1" : nullptr);
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Name);
      const cli::TCommandLine result = cli::ParseCommandLine(c.Arguments);
      // EXPECT rather than ASSERT: one run shows every field and every row that differs.
      EXPECT_EQ(c.Action, result.Action);
      EXPECT_EQ(c.Source, result.Source);
      EXPECT_EQ(c.Target, result.Target);
      EXPECT_EQ(c.Error, result.Error);
    }
  }
}

// The flag combines with both a conversion and a check, and may stand before or after the names.
// "--no" is enough to select it because no other long option begins that way.
TEST(ParseCommandLine, NoRecover) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TAction Action;
    bool NoRecover;
    std::string Error;
  };
  const TCase cases[] = {
      {"recovering by default", {"a", "b"}, TAction::Convert, false, ""},
      {"conversion", {"--no-recover", "a", "b"}, TAction::Convert, true, ""},
      {"check, after the name", {"--check", "a", "--no-recover"}, TAction::Check, true, ""},
      {"abbreviated", {"--no", "a", "b"}, TAction::Convert, true, ""},
      {"given a value",
       {"--no-recover=yes", "a", "b"},
       TAction::Wrong,
       false,
       "option '--no-recover' doesn't allow an argument"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cli::TCommandLine result = cli::ParseCommandLine(c.Arguments);
    EXPECT_EQ(c.Action, result.Action);
    EXPECT_EQ(c.Error, result.Error);
    // On a rejected command line the flag's value is left open; only the action and the message
    // count there.
    if (c.Action != TAction::Wrong) {
      EXPECT_EQ(c.NoRecover, result.NoRecover);
    }
  }
}

// A value may follow '=' or be the next word. Only the first '=' ends the option's name, so
// "--map=C:\x=/m" has the value "C:\x=/m", which then splits into the prefix "C:\x" and the folder
// "/m".
TEST(ParseCommandLine, OptionsForCatalogsFromWindows) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Error;  // empty: parsed
    // The default initializers let the rows that expect an error stop after Error.
    std::string CodePage = {}, Locale = {};
    // Repeated --search and --map options add up in the order given, so "--search=2 --search=1"
    // yields {"2", "1"}. A repeated --codepage instead replaces the earlier value.
    std::vector<std::string> SearchFolders = {};
    // Only the folder side of each mapping is compared; how the prefix was stored is not covered
    // by this table.
    std::vector<std::string> MappingTargets = {};
  };
  const TCase cases[] = {
      {"none", {"a", "b"}, "", "", "", {}, {}},
      {"all, with '='",
       {"--codepage=CP1251", "--locale=de_DE.UTF-8", "--search=/s", "--map=C:\\x=/m", "a", "b"},
       "",
       "CP1251",
       "de_DE.UTF-8",
       {"/s"},
       {"/m"}},
      {"all, as the next word",
       {"a", "--codepage", "CP1250", "--locale", "C", "--search", "s", "--map", "D:=m", "b"},
       "",
       "CP1250",
       "C",
       {"s"},
       {"m"}},
      {"repeated, in order",
       {"--search=2", "--map=C:\\a=/1", "--search=1", "--map", "C:\\a\\b=/2", "--check", "a"},
       "",
       "",
       "",
       {"2", "1"},
       {"/1", "/2"}},
      {"the last code page wins", {"--codepage=CP1252", "--codepage=CP932", "a", "b"}, "", "CP932", "", {}, {}},
      {"rooted prefix", {"--map=\\Movies=/m", "a", "b"}, "", "", "", {}, {"/m"}},
      {"abbreviated", {"--code=CP1253", "--loc=C", "--se=x", "--ma=C:=y", "a", "b"}, "", "CP1253", "C", {"x"}, {"y"}},
      {"missing value", {"a", "b", "--map"}, "option '--map' requires an argument"},
      {"missing value of a shortened name", {"a", "b", "--loc"}, "option '--locale' requires an argument"},
      {"empty value", {"--codepage=", "a", "b"}, "option '--codepage' needs a value that is not empty"},
      {"empty folder", {"--search", "", "a", "b"}, "option '--search' needs a value that is not empty"},
      {"mapping without '='",
       {"--map=C:\\x", "a", "b"},
       "option '--map' expects PREFIX=FOLDER, with PREFIX a drive (C:\\...), a share (\\\\server\\share...) or a "
       "rooted folder (\\...), "
       "not \"C:\\x\""},
      {"mapping of a relative prefix",
       {"--map=covers=/x", "a", "b"},
       "option '--map' expects PREFIX=FOLDER, with PREFIX a drive (C:\\...), a share (\\\\server\\share...) or a "
       "rooted folder (\\...), "
       "not \"covers=/x\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cli::TCommandLine result = cli::ParseCommandLine(c.Arguments);
    EXPECT_EQ(c.Error, result.Error);
    // A rejected line has to be Wrong as well as carry the message; its other fields are not
    // examined.
    if (!c.Error.empty()) {
      EXPECT_EQ(TAction::Wrong, result.Action);
      continue;
    }
    EXPECT_EQ(c.CodePage, result.CodePage);
    EXPECT_EQ(c.Locale, result.Locale);
    EXPECT_EQ(c.SearchFolders, result.SearchFolders);
    // Collects the folders in the order of result.Mappings, so that one comparison checks both
    // their number and their order.
    std::vector<std::string> targets;
    for (const conversion::TPictureMapping& mapping : result.Mappings) targets.push_back(mapping.Target);
    EXPECT_EQ(c.MappingTargets, targets);
  }
}

// --json and --quiet exclude each other in either order, while the same one given twice is
// accepted. The action is not compared here, which is why "-qh" can stand in the table although it
// asks for help.
TEST(ParseCommandLine, WhatStandardOutputCarries) {
  using TReportForm = cli::TCommandLine::TReportForm;
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TReportForm Report;
    std::string Error;
  };
  const TCase cases[] = {
      {"log text by default", {"a", "b"}, TReportForm::Text, ""},
      {"json", {"--json", "a", "b"}, TReportForm::Json, ""},
      {"json abbreviated, after the names", {"--check", "a", "--js"}, TReportForm::Json, ""},
      {"quiet", {"--quiet", "a", "b"}, TReportForm::Quiet, ""},
      {"short quiet in a cluster with help", {"-qh"}, TReportForm::Text, ""},
      {"short quiet", {"a", "-q", "b"}, TReportForm::Quiet, ""},
      {"quiet twice", {"-q", "--qu", "a", "b"}, TReportForm::Quiet, ""},
      {"json and quiet",
       {"--json", "-q", "a", "b"},
       TReportForm::Text,
       "options '--json' and '--quiet' exclude each other"},
      {"quiet and json",
       {"--quiet", "--json", "a", "b"},
       TReportForm::Text,
       "options '--json' and '--quiet' exclude each other"},
      {"json takes no value", {"--json=1", "a", "b"}, TReportForm::Text, "option '--json' doesn't allow an argument"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cli::TCommandLine result = cli::ParseCommandLine(c.Arguments);
    EXPECT_EQ(c.Error, result.Error);
    // Compared for rejected lines too: they have to report Text even when --json or -q was read
    // before the error, as must "-qh".
    EXPECT_EQ(c.Report, result.Report);
  }
}

// The backup options as cp takes them: --backup's value only after '=',
// -S with its value and implying a backup; what they mean is read later.
TEST(ParseCommandLine, BackupOptions) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    bool Backup;
    // Optional, because an option left out differs from one with a value: "-b" leaves Control
    // empty, "--backup=numbered" fills it. The {} in the rows is the empty optional.
    std::optional<std::string> Control, Suffix;
    // Shows that an option did not swallow a file name: after "a --backup b" the word b must still
    // be the target, not the control value.
    std::string Target;
  };
  // The rows with -S alone expect Backup to be true without any -b, and the value may be the next
  // word or joined to the letter.
  const TCase cases[] = {
      {"none", {"a", "b"}, false, {}, {}, "b"},
      {"-b", {"-b", "a", "b"}, true, {}, {}, "b"},
      {"--backup", {"a", "--backup", "b"}, true, {}, {}, "b"},
      {"--backup=CONTROL", {"--backup=numbered", "a", "b"}, true, "numbered", {}, "b"},
      {"abbreviated", {"--back=t", "a", "b"}, true, "t", {}, "b"},
      {"-S SUFFIX", {"-S", ".bak", "a", "b"}, true, {}, ".bak", "b"},
      {"-SSUFFIX", {"-S.bak", "a", "b"}, true, {}, ".bak", "b"},
      {"--suffix=SUFFIX with -b", {"-b", "--suffix=.old", "a", "b"}, true, {}, ".old", "b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cli::TCommandLine result = cli::ParseCommandLine(c.Arguments);
    // ASSERT, because the backup fields say little once parsing has failed; it ends the whole test
    // at that row and prints the parser's message.
    ASSERT_EQ(TAction::Convert, result.Action) << result.Error;
    EXPECT_EQ(c.Backup, result.Backup);
    EXPECT_EQ(c.Control, result.BackupControl);
    EXPECT_EQ(c.Suffix, result.Suffix);
    EXPECT_EQ(c.Target, result.Target);
  }
  // "--backup numbered": the word is a file name, as for cp.
  EXPECT_EQ(TAction::Wrong, cli::ParseCommandLine({"--backup", "numbered", "a", "b"}).Action);
  // The message uses the long name although the short letter was typed. -S stands last here
  // because otherwise the next word would become its value.
  EXPECT_EQ("option '--suffix' requires an argument", cli::ParseCommandLine({"a", "b", "-S"}).Error);
}

}  // namespace
