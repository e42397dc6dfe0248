#include "conversion/interrupt_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace conversion {

namespace {

volatile sig_atomic_t Caught = 0;
// Read end, write end; the handler may only write, which a pipe allows.
int WakePipe[2] = {-1, -1};

extern "C" void RecordSignal(int signalNumber) {
  if (Caught == 0) Caught = signalNumber;
  if (WakePipe[1] >= 0) {
    const int savedErrno = errno;
    const char wake = 1;
    // A full pipe already wakes its reader.
    [[maybe_unused]] const ssize_t written = write(WakePipe[1], &wake, 1);
    errno = savedErrno;
  }
}

}  // namespace

void CatchInterruptSignals() {
  if (WakePipe[0] < 0 && pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) WakePipe[0] = WakePipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write that waits for a reader who takes nothing (a
  // pager not scrolled, a full pipe) ends, so that the run gets to its
  // next safe point; files on disk are read and written as before.
  action.sa_flags = 0;
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}

int CaughtInterruptSignal() { return Caught; }

int InterruptSignalHandle() { return WakePipe[0]; }

std::string InterruptedText(const std::string& target, bool targetExisted) {
  return "interrupted; " + target + (targetExisted ? " was not changed" : " was not created");
}

std::string InterruptedAfterWritingText(const std::string& target) {
  return "interrupted; " + target + " was already written";
}

}  // namespace conversion
