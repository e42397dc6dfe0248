/*
 * Lets Qt handle its pending events during long work, at most once per interval.
 */
#include "tool/event_pump.h"

#include <QCoreApplication>

namespace tool {

TEventPump::TEventPump(qint64 intervalMs) : Throttle(intervalMs) { Clock.start(); }

void TEventPump::Pump() {
  if (Throttle.Due(Clock.elapsed())) QCoreApplication::processEvents();
}

}  // namespace tool
