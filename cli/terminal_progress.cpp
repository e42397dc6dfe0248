#include "cli/terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "conversion/time_left.h"
#include "conversion/totals_text.h"
#include "runtime/translation.h"

namespace cli {

namespace {

constexpr int BarCells = 20;
constexpr int UnknownColumns = 80;
// Moves to the start of the line and erases to its end.
constexpr const char* ReturnText = "\r";
constexpr const char* EraseToEndText = "\x1b[K";

}  // namespace

std::string ProgressText(int done, int total, std::chrono::milliseconds elapsed, int width) {
  const std::string count = rt::FormatText(rt::Translated("Picture %s of %s"),
                                           {conversion::GroupedNumber(done + 1), conversion::GroupedNumber(total)});
  const int filled = total > 0 ? static_cast<int>(static_cast<long long>(done) * BarCells / total) : 0;
  std::string bar = " [";
  bar.append(static_cast<std::size_t>(filled), '#')
      .append(static_cast<std::size_t>(BarCells - filled), '-')
      .append("]");
  std::string left;
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on " " + string.
  if (const auto timeLeft = conversion::TimeLeft(done, total, elapsed)) {
    left.append(" ").append(conversion::TimeLeftText(*timeLeft));
  }
  // Every character is ASCII, in English, German and French: one byte is
  // one column.
  const auto room = static_cast<std::size_t>(std::max(width, 0));
  if (count.size() + bar.size() + left.size() <= room) return count + bar + left;
  if (count.size() + left.size() <= room) return count + left;
  return count.substr(0, room);
}

int TerminalColumns(int handle) {
  winsize size{};
  if (ioctl(handle, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return UnknownColumns;
  return size.ws_col;
}

void TTerminalProgress::Step(int done, int total, TProgressClock::time_point now) {
  if (done >= total) {
    Clear();
    return;
  }
  if (!Started) {
    Started = true;
    Start = now;
  } else if (now - LastDrawn < RedrawInterval) {
    return;
  }
  LastDrawn = now;
  const std::string text = ProgressText(done, total, std::chrono::duration_cast<std::chrono::milliseconds>(now - Start),
                                        TerminalColumns(Handle) - 1);
  Write(ReturnText + text + EraseToEndText);
  Shown = true;
}

void TTerminalProgress::Clear() {
  if (!Shown) return;
  Write(std::string(ReturnText) + EraseToEndText);
  Shown = false;
}

void TTerminalProgress::Write(const std::string& text) const {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(Handle, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // Progress is a courtesy: a terminal that went away must not end the run.
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace cli
