#pragma once
// A run keeps the user-interface thread from start to end; between its
// pictures the window still has to take a Stop click or a close, and to
// paint. Handing the events over costs little, but painting after every
// picture of a large catalog would cost more than the run.

#include <QElapsedTimer>
#include <QtGlobal>

#include "window/interval_throttle.h"

namespace window {

class TEventPump {
public:
  // 0: every call hands the events over.
  explicit TEventPump(qint64 intervalMs);
  // Processes the pending events when the interval has passed (the first call always).
  void Pump();

private:
  QElapsedTimer Clock;
  TIntervalThrottle Throttle;
};

}  // namespace window
