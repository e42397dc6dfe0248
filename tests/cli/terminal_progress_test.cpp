/*
 * Checks the one-line progress display at two levels: cli::ProgressText as a plain function of
 * counts, elapsed time and width, and cli::TTerminalProgress by the exact bytes it writes. The
 * second kind hands the object a descriptor, calls Step or Clear, then drains the other end with
 * Take, so each expectation covers just the bytes since the previous Take. Time is passed in as an
 * argument, which lets the tests cross the redraw interval without sleeping. A pipe serves where
 * the width does not matter, a pseudo-terminal where it has to change.
 */
#include "cli/terminal_progress.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Back to the first column, then erase to the end of the line. A drawn line starts with the same
// return and ends with the same erase, so that a shorter text leaves nothing of a longer one.
const std::string Erase = "\r\x1b[K";

TEST(ProgressText, Cases) {
  struct TCase {
    const char* Name;
    int Done, Total;
    std::chrono::milliseconds Elapsed;
    int Width;
    const char* Text;
  };
  // The time left is Elapsed * (Total - Done) / Done: 4 of 100 after 4 s gives 4 * 96 / 4 = 96 s,
  // shown as 1:36. With Done at 0 there is nothing to divide by, hence no estimate. Each of the 20
  // bar cells stands for a twentieth of Total, so 99 of 100 fills 19.
  const TCase cases[] = {
      {"first picture: no estimate yet", 0, 1100, 0ms, 79, "Picture 1 of 1,100 [--------------------]"},
      {"half way", 50, 100, 30s, 79, "Picture 51 of 100 [##########----------] 0:30 left"},
      {"a fraction of a second is rounded up", 99, 100, 990ms, 79,
       "Picture 100 of 100 [###################-] 0:01 left"},
      {"bar cells only when whole", 4, 100, 4s, 79, "Picture 5 of 100 [--------------------] 1:36 left"},
      {"hours", 1, 1000, 5s, 79, "Picture 2 of 1,000 [--------------------] 1:23:15 left"},
      {"minutes keep two-digit seconds", 1, 2, 65s, 79, "Picture 2 of 2 [##########----------] 1:05 left"},
      // "Picture 51 of 100 [##########----------] 0:30 left" is 50 characters.
      {"exactly wide enough", 50, 100, 30s, 50, "Picture 51 of 100 [##########----------] 0:30 left"},
      {"the bar goes before the time left", 50, 100, 30s, 49, "Picture 51 of 100 0:30 left"},
      {"no bar and no estimate yet", 0, 100, 0ms, 30, "Picture 1 of 100"},
      {"the time left goes next", 50, 100, 30s, 26, "Picture 51 of 100"},
      {"the count alone is cut", 50, 100, 30s, 12, "Picture 51 o"},
      {"no room at all", 50, 100, 30s, 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Text, cli::ProgressText(c.Done, c.Total, c.Elapsed, c.Width));
  }
}

// A pipe standing in for the terminal, read back without blocking.
class TCapture {
public:
  // O_NONBLOCK is what lets Take end: the write end stays open, so a blocking read of an empty
  // pipe would wait forever.
  TCapture() {
    if (pipe2(Ends, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  }
  // The tests declare the progress object after the capture, so it is destroyed first and its last
  // wipe still finds the pipe open.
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
  cli::TTerminalProgress progress(terminal.Handle());

  progress.Step(0, 4, t0);
  EXPECT_EQ("\rPicture 1 of 4 [--------------------]\x1b[K", terminal.Take());
  progress.Step(1, 4, t0 + 99ms);
  EXPECT_EQ("", terminal.Take()) << "drawn again too soon";
  // 100 ms after the last drawing is enough; 2 of 4 in 100 ms leaves another 100 ms, rounded up to
  // 0:01.
  progress.Step(2, 4, t0 + 100ms);
  EXPECT_EQ("\rPicture 3 of 4 [##########----------] 0:01 left\x1b[K", terminal.Take());
  progress.Step(3, 4, t0 + 150ms);
  EXPECT_EQ("", terminal.Take());
  // Done equal to Total wipes the line at once, though only 60 ms have passed since it was drawn.
  progress.Step(4, 4, t0 + 160ms);
  EXPECT_EQ(Erase, terminal.Take());
  progress.Clear();
  EXPECT_EQ("", terminal.Take()) << "wiped a line that is not there";
}

TEST(TerminalProgress, ClearLeavesRoomForALogLineAndTheNextStepDrawsAgain) {
  TCapture terminal;
  const cli::TProgressClock::time_point t0{};
  cli::TTerminalProgress progress(terminal.Handle());
  progress.Step(0, 2, t0);
  terminal.Take();

  progress.Clear();
  EXPECT_EQ(Erase, terminal.Take());
  progress.Step(1, 2, t0 + 200ms);
  EXPECT_EQ("\rPicture 2 of 2 [##########----------] 0:01 left\x1b[K", terminal.Take());
}

// A pseudo-terminal of a chosen width, whose output is read back from its
// master side without blocking.
class TNarrowTerminal {
public:
  explicit TNarrowTerminal(int columns) {
    if (openpty(&Master, &Slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    // Raw, so that the bytes arrive as written.
    termios raw{};
    tcgetattr(Slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(Slave, TCSANOW, &raw);
    fcntl(Master, F_SETFL, O_NONBLOCK);
    Resize(columns);
  }
  ~TNarrowTerminal() {
    close(Slave);
    close(Master);
  }
  int Handle() const { return Slave; }
  // As a terminal window dragged narrower or wider does.
  void Resize(int columns) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(Slave, TIOCSWINSZ, &size);
  }
  std::string Take() {
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(Master, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }

private:
  int Master = -1;
  int Slave = -1;
};

TEST(TerminalProgress, ALineNeverReachesTheLastColumnOfTheTerminalAsItIsNow) {
  TNarrowTerminal terminal(60);
  const cli::TProgressClock::time_point t0{};
  cli::TTerminalProgress progress(terminal.Handle());

  progress.Step(0, 100, t0);
  EXPECT_EQ("\rPicture 1 of 100 [--------------------]\x1b[K", terminal.Take());
  progress.Step(50, 100, t0 + 30s);
  EXPECT_EQ("\rPicture 51 of 100 [##########----------] 0:30 left\x1b[K", terminal.Take());
  // 50 characters need 51 columns.
  terminal.Resize(50);
  // 60 of 100 in 36 s leaves 24 s. At 50 columns 49 are usable, one too few for the bar.
  progress.Step(60, 100, t0 + 36s);
  EXPECT_EQ("\rPicture 61 of 100 0:24 left\x1b[K", terminal.Take());
  terminal.Resize(20);
  progress.Step(70, 100, t0 + 42s);
  EXPECT_EQ("\rPicture 71 of 100\x1b[K", terminal.Take());
  // 51 columns leave exactly the 50 that the full line needs, so the bar comes back.
  terminal.Resize(51);
  progress.Step(80, 100, t0 + 48s);
  EXPECT_EQ("\rPicture 81 of 100 [################----] 0:12 left\x1b[K", terminal.Take());
}

TEST(TerminalProgress, DestroyingAShownLineWipesIt) {
  TCapture terminal;
  {
    cli::TTerminalProgress progress(terminal.Handle());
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
