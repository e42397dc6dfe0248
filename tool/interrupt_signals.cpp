#include "tool/interrupt_signals.h"

#include <signal.h>

namespace tool {

namespace {

volatile sig_atomic_t Caught = 0;

extern "C" void RecordSignal(int signalNumber) {
  if (Caught == 0) Caught = signalNumber;
}

}  // namespace

void CatchInterruptSignals() {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler: the run itself decides where
  // to stop.
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}

int CaughtInterruptSignal() { return Caught; }

std::string InterruptedText(const std::string& target) { return "interrupted; " + target + " was not changed"; }

}  // namespace tool
