/*
 * Runs Qt's pending events from inside a long loop, whose caller their handlers may re-enter.
 */
#include "window/event_pump.h"

#include <QCoreApplication>

namespace window {

TEventPump::TEventPump(qint64 intervalMs) : Throttle(intervalMs) { Clock.start(); }

void TEventPump::Pump() {
  if (Throttle.Due(Clock.elapsed())) QCoreApplication::processEvents();
}

}  // namespace window
