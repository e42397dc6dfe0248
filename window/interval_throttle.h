#pragma once
// Lets something through at most once per interval; the first time always.

#include <QtGlobal>

namespace window {

class TIntervalThrottle {
public:
  explicit TIntervalThrottle(qint64 intervalMs) : IntervalMs(intervalMs) {}
  bool Due(qint64 nowMs);

private:
  qint64 IntervalMs;
  qint64 LastMs = 0;
  bool Passed = false;
};

}  // namespace window
