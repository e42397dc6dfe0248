/*
 * Measures each interval from the last call let through; refused calls do not extend it.
 */
#include "window/interval_throttle.h"

namespace window {

bool TIntervalThrottle::Due(qint64 nowMs) {
  if (Passed && nowMs - LastMs < IntervalMs) return false;
  Passed = true;
  LastMs = nowMs;
  return true;
}

}  // namespace window
