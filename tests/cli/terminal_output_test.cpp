// What vrb-import prints besides its log lines, and where: progress and
// the run's totals reach standard error only when it is a terminal, so
// pipes see exactly the log lines.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "mixed_catalog.h"
#include "stream_process.h"
#include "support/temp_folder.h"

namespace {

using support::RunWithStreams;
using support::TErrorStream;
using support::TTempFolder;

const std::string Program = VRB_IMPORT_PATH;
const std::string Erase = "\r\x1b[K";

struct TCommand {
  const char* Name;
  std::vector<std::string> Arguments;
  int ExitCode;  // pictures fail in both
  bool Check;
};

const TCommand Commands[] = {
    {"conversion", {"source.vrb", "target.vrb"}, 4, false},
    {"check", {"--check", "source.vrb"}, 3, true},
};

std::string ExpectedOut(const TCommand& command, const support::TMixedCatalog& catalog) {
  const std::string last = !command.Check
                               ? std::string(conversion::ConversionFinishedText)
                               : std::to_string(catalog.Movies) + " movies, " + std::to_string(catalog.Linked) +
                                     " linked pictures: " + std::to_string(catalog.Stored) + " would be stored, " +
                                     std::to_string(catalog.Failed.size()) + " would fail, " +
                                     std::to_string(catalog.AlreadyStored) + " already stored";
  return support::JoinedLines(catalog.Failed) + last + "\n";
}

TEST(TerminalOutput, PipesGetTheLogLinesAndNothingElse) {
  for (const TCommand& command : Commands) {
    SCOPED_TRACE(command.Name);
    TTempFolder folder;
    const support::TMixedCatalog catalog = support::WriteMixedCatalog(folder);

    const auto result = RunWithStreams(Program, command.Arguments, folder.Path(), TErrorStream::Pipe);

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(command.ExitCode, result.ExitCode);
    EXPECT_EQ(ExpectedOut(command, catalog), result.Out);
    EXPECT_EQ("", result.Err);
  }
}

TEST(TerminalOutput, ATerminalAlsoGetsProgressThatIsWipedAtTheEnd) {
  for (const TCommand& command : Commands) {
    SCOPED_TRACE(command.Name);
    TTempFolder folder;
    const support::TMixedCatalog catalog = support::WriteMixedCatalog(folder);

    const auto result = RunWithStreams(Program, command.Arguments, folder.Path(), TErrorStream::Terminal);

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(command.ExitCode, result.ExitCode);
    // Standard output is a pipe here: the terminal must not change it.
    EXPECT_EQ(ExpectedOut(command, catalog), result.Out);
    EXPECT_EQ(0u, result.Err.find("\rPicture 1 of " + std::to_string(catalog.Linked) + " ["))
        << "terminal got: " << result.Err;
    // The conversion's totals follow the wiped line; a check ends with it.
    const std::string end = !command.Check ? Erase + std::to_string(catalog.Stored) + " pictures stored, " +
                                                 std::to_string(catalog.Failed.size()) + " failed\n"
                                           : Erase;
    ASSERT_GE(result.Err.size(), end.size()) << "terminal got: " << result.Err;
    EXPECT_EQ(end, result.Err.substr(result.Err.size() - end.size())) << "terminal got: " << result.Err;
  }
}

// Each redraw of the progress: the text between a carriage return and the
// erasure that ends it.
std::vector<std::string> ProgressLines(const std::string& terminal) {
  std::vector<std::string> lines;
  for (std::size_t at = terminal.find('\r'); at != std::string::npos; at = terminal.find('\r', at + 1)) {
    const std::size_t end = terminal.find("\x1b[K", at);
    if (end != std::string::npos && end > at + 1) lines.push_back(terminal.substr(at + 1, end - at - 1));
  }
  return lines;
}

// A terminal too narrow for the whole progress line gets it without its
// bar, and never as wide as the terminal: a wrapped line would stay above
// at every redraw.
TEST(TerminalOutput, ANarrowTerminalGetsAProgressLineThatFits) {
  for (const TCommand& command : Commands) {
    SCOPED_TRACE(command.Name);
    TTempFolder folder;
    const support::TMixedCatalog catalog = support::WriteMixedCatalog(folder);
    constexpr int Columns = 30;

    const auto result = RunWithStreams(Program, command.Arguments, folder.Path(), TErrorStream::Terminal,
                                       std::chrono::seconds(30), Columns);

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(command.ExitCode, result.ExitCode);
    EXPECT_EQ(ExpectedOut(command, catalog), result.Out);
    const std::vector<std::string> lines = ProgressLines(result.Err);
    ASSERT_FALSE(lines.empty()) << "terminal got: " << result.Err;
    EXPECT_EQ("Picture 1 of " + std::to_string(catalog.Linked), lines.front());
    for (const std::string& line : lines) EXPECT_LT(line.size(), static_cast<std::size_t>(Columns)) << line;
  }
}

TEST(TerminalOutput, ALoadFailureOnATerminalIsTheErrorLineAlone) {
  TTempFolder folder;

  const auto result = RunWithStreams(Program, {"--check", "missing.vrb"}, folder.Path(), TErrorStream::Terminal);

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(1, result.ExitCode);
  EXPECT_EQ("", result.Out);
  EXPECT_EQ("vrb-import: Unable to load file \"" + folder / "missing.vrb" + "\": Cannot open file \"" +
                folder / "missing.vrb" + "\". No such file or directory.\n",
            result.Err);
}

}  // namespace
