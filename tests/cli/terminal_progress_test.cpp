#include "cli/terminal_progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const std::string Erase = "\r\x1b[K";

TEST(ProgressText, Cases) {
  struct TCase {
    const char* Name;
    int Done, Total;
    std::chrono::milliseconds Elapsed;
    const char* Text;
  };
  const TCase cases[] = {
      {"first picture: no estimate yet", 0, 1100, 0ms, "Picture 1 of 1,100 [--------------------]"},
      {"half way", 50, 100, 30s, "Picture 51 of 100 [##########----------] 0:30 left"},
      {"a fraction of a second is rounded up", 99, 100, 990ms, "Picture 100 of 100 [###################-] 0:01 left"},
      {"bar cells only when whole", 4, 100, 4s, "Picture 5 of 100 [--------------------] 1:36 left"},
      {"hours", 1, 1000, 5s, "Picture 2 of 1,000 [--------------------] 1:23:15 left"},
      {"minutes keep two-digit seconds", 1, 2, 65s, "Picture 2 of 2 [##########----------] 1:05 left"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Text, cli::ProgressText(c.Done, c.Total, c.Elapsed));
  }
}

// A pipe standing in for the terminal, read back without blocking.
class TCapture {
public:
  TCapture() {
    if (pipe2(Ends, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  }
  ~TCapture() {
    close(Ends[0]);
    close(Ends[1]);
  }
  int Handle() const { return Ends[1]; }
  std::string Take() {
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(Ends[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }

private:
  int Ends[2] = {-1, -1};
};

TEST(TerminalProgress, RedrawsAtMostTenTimesASecondAndWipesAtTheEnd) {
  TCapture terminal;
  const cli::TProgressClock::time_point t0{};
  cli::TTerminalProgress progress(terminal.Handle(), 80);

  progress.Step(0, 4, t0);
  EXPECT_EQ("\rPicture 1 of 4 [--------------------]\x1b[K", terminal.Take());
  progress.Step(1, 4, t0 + 99ms);
  EXPECT_EQ("", terminal.Take()) << "drawn again too soon";
  progress.Step(2, 4, t0 + 100ms);
  EXPECT_EQ("\rPicture 3 of 4 [##########----------] 0:01 left\x1b[K", terminal.Take());
  progress.Step(3, 4, t0 + 150ms);
  EXPECT_EQ("", terminal.Take());
  progress.Step(4, 4, t0 + 160ms);
  EXPECT_EQ(Erase, terminal.Take());
  progress.Clear();
  EXPECT_EQ("", terminal.Take()) << "wiped a line that is not there";
}

TEST(TerminalProgress, ClearLeavesRoomForALogLineAndTheNextStepDrawsAgain) {
  TCapture terminal;
  const cli::TProgressClock::time_point t0{};
  cli::TTerminalProgress progress(terminal.Handle(), 80);
  progress.Step(0, 2, t0);
  terminal.Take();

  progress.Clear();
  EXPECT_EQ(Erase, terminal.Take());
  progress.Step(1, 2, t0 + 200ms);
  EXPECT_EQ("\rPicture 2 of 2 [##########----------] 0:01 left\x1b[K", terminal.Take());
}

TEST(TerminalProgress, ALineNeverReachesTheLastColumn) {
  TCapture terminal;
  cli::TTerminalProgress progress(terminal.Handle(), 20);
  progress.Step(0, 5, cli::TProgressClock::time_point{});
  EXPECT_EQ("\rPicture 1 of 5 [---\x1b[K", terminal.Take());
}

TEST(TerminalProgress, DestroyingAShownLineWipesIt) {
  TCapture terminal;
  {
    cli::TTerminalProgress progress(terminal.Handle(), 80);
    progress.Step(0, 3, cli::TProgressClock::time_point{});
    terminal.Take();
  }
  EXPECT_EQ(Erase, terminal.Take());
}

TEST(TerminalColumns, NotATerminalGivesEighty) {
  TCapture notATerminal;
  EXPECT_EQ(80, cli::TerminalColumns(notATerminal.Handle()));
}

}  // namespace
