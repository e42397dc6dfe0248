#pragma once
// SIGINT, SIGTERM and SIGHUP during a conversion: caught, so that the run
// stops at its next safe point (between pictures, before the rename) and
// removes its temporary file, instead of dying with the file on disk.

#include <string>

namespace conversion {

// Catches the three signals from now on; each only records that it came,
// and a write to a pipe or terminal that waits then fails with EINTR.
// A signal that was ignored when the program started (a background job's
// SIGINT) stays ignored.
void CatchInterruptSignals();

// The first of the signals caught, or 0.
int CaughtInterruptSignal();

// A handle that becomes readable each time one of the signals is caught,
// for a program that waits in an event loop rather than polling; -1 before
// CatchInterruptSignals() or when no pipe could be made. Reading it is the
// caller's business; the flag above stays set.
int InterruptSignalHandle();

// "interrupted; TARGET was not changed", with the target's name.
// "interrupted; TARGET was not created" when the target was not there.
std::string InterruptedText(const std::string& target, bool targetExisted = true);

// "interrupted; TARGET was already written": the signal came after the
// target was replaced, and took the lines still to be written.
std::string InterruptedAfterWritingText(const std::string& target);

}  // namespace conversion
