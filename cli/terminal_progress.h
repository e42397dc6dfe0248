#pragma once
// Progress of a run on a terminal, on one line redrawn in place:
// "Picture 13 of 1,100 [##------------------] 0:42 left". Redrawn at most
// ten times a second, since a terminal that scrolls behind cannot keep up
// with fast pictures, and wiped when the run is through. Meant for a
// terminal only: pipes and files get the log lines and nothing else.
// The line never wraps, however narrow the terminal is or becomes: a line
// that wrapped would leave a copy of itself above at each redraw.

#include <chrono>
#include <string>

namespace cli {

using TProgressClock = std::chrono::steady_clock;

// The line for picture `done` (0-based) of `total`, `elapsed` after the
// first picture began, in at most `width` characters. The time left is
// extrapolated from the pictures done so far and left out before the first
// is through. A line too long for `width` loses its bar first, then the
// time left; what still does not fit is cut.
std::string ProgressText(int done, int total, std::chrono::milliseconds elapsed, int width);

// The width of the terminal open as `handle`, or 80 when it cannot be told.
int TerminalColumns(int handle);

class TTerminalProgress {
public:
  static constexpr std::chrono::milliseconds RedrawInterval{100};

  // `handle`: the terminal to draw on. Its width is asked at each redraw,
  // so that a window made narrower during the run is followed; a line never
  // reaches the last column, which some terminals wrap at once.
  explicit TTerminalProgress(int handle) : Handle(handle) {}
  ~TTerminalProgress() { Clear(); }
  TTerminalProgress(const TTerminalProgress&) = delete;
  TTerminalProgress& operator=(const TTerminalProgress&) = delete;

  // Before picture `done` of `total`; done == total wipes the line.
  void Step(int done, int total, TProgressClock::time_point now);
  // Wipes the line, if one is shown, so that other text can take its place.
  void Clear();

private:
  void Write(const std::string& text) const;

  int Handle;
  bool Started = false;
  bool Shown = false;
  TProgressClock::time_point Start;
  TProgressClock::time_point LastDrawn;
};

}  // namespace cli
