/*
 * Feeds a table of argument lists to tool::ParseCommandLine and compares the action, the two file
 * names and the error text of each result with the row's expectation. The rows cover plain names,
 * names after "--", abbreviated and clustered options, and wrong input. Error texts are compared
 * whole, and those about options follow the wording of GNU getopt_long without a program name. A
 * new rule of the command line needs one more row, not another test.
 */
#include "tool/command_line.h"

#include <gtest/gtest.h>

namespace {

using TAction = tool::TCommandLine::TAction;

// Taken together, the rows fix an order: the first help, version or option error from the left
// decides, and names are counted after that. So "-V --help" gives Version, "--fast --help" gives
// the error, and "-h a b" is Help although two names follow.
TEST(ParseCommandLine, Cases) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TAction Action;
    // Source and Target stay empty for Help, Version and Wrong, even when names were given; Check
    // fills Source alone.
    std::string Source, Target, Error;
  };
  // A long option may be cut to a prefix that fits one option: "--ch" is --check, but "--checks"
  // is longer than the option and is refused. The empty name in "--=x" is a prefix of all three,
  // hence ambiguous.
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
      {"unknown long option with a value", {"--fast=1", "a", "b"}, TAction::Wrong, "", "", "unrecognized option '--fast=1'"},
      {"option given a value", {"--check=yes", "a"}, TAction::Wrong, "", "", "option '--check' doesn't allow an argument"},
      {"abbreviation given a value", {"--he=1"}, TAction::Wrong, "", "", "option '--help' doesn't allow an argument"},
      {"empty name matches every option", {"--=x"}, TAction::Wrong, "", "", "option '--=x' is ambiguous; possibilities: '--check' '--help' '--version'"},
      {"check", {"--check", "in.vrb"}, TAction::Check, "in.vrb", "", ""},
      {"check after the name", {"in.vrb", "--check"}, TAction::Check, "in.vrb", "", ""},
      {"check a name after --", {"--check", "--", "--help"}, TAction::Check, "--help", "", ""},
      {"check is no file name after --", {"--", "--check", "b"}, TAction::Convert, "--check", "b", ""},
      {"help wins over check", {"--check", "--help"}, TAction::Help, "", "", ""},
      {"check without a name", {"--check"}, TAction::Wrong, "", "", "Expected one source file to check, got 0 names"},
      {"check with a target", {"--check", "a", "b"}, TAction::Wrong, "", "", "Expected one source file to check, got 2 names"},
  };
  for (const TCase& c : cases) {
    // All rows fail at the same source lines, so the trace is what tells which row it was.
    SCOPED_TRACE(c.Name);
    const tool::TCommandLine result = tool::ParseCommandLine(c.Arguments);
    // EXPECT rather than ASSERT, so that one run shows each differing field and goes on to the
    // next row.
    EXPECT_EQ(c.Action, result.Action);
    EXPECT_EQ(c.Source, result.Source);
    EXPECT_EQ(c.Target, result.Target);
    EXPECT_EQ(c.Error, result.Error);
  }
}

}  // namespace
