#include "tool/command_line.h"

#include <gtest/gtest.h>

namespace {

using TAction = tool::TCommandLine::TAction;

TEST(ParseCommandLine, Cases) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TAction Action;
    std::string Source, Target, Error;
  };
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
      {"unknown option", {"-v", "a", "b"}, TAction::Wrong, "", "", "Unknown option \"-v\""},
      {"unknown long option", {"a", "b", "--checks"}, TAction::Wrong, "", "", "Unknown option \"--checks\""},
      {"check", {"--check", "in.vrb"}, TAction::Check, "in.vrb", "", ""},
      {"check after the name", {"in.vrb", "--check"}, TAction::Check, "in.vrb", "", ""},
      {"check a name after --", {"--check", "--", "--help"}, TAction::Check, "--help", "", ""},
      {"check is no file name after --", {"--", "--check", "b"}, TAction::Convert, "--check", "b", ""},
      {"help wins over check", {"--check", "--help"}, TAction::Help, "", "", ""},
      {"check without a name", {"--check"}, TAction::Wrong, "", "", "Expected one source file to check, got 0 names"},
      {"check with a target", {"--check", "a", "b"}, TAction::Wrong, "", "", "Expected one source file to check, got 2 names"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const tool::TCommandLine result = tool::ParseCommandLine(c.Arguments);
    EXPECT_EQ(c.Action, result.Action);
    EXPECT_EQ(c.Source, result.Source);
    EXPECT_EQ(c.Target, result.Target);
    EXPECT_EQ(c.Error, result.Error);
  }
}

}  // namespace
