/*
 * Passes the first call, then at most one per interval; refused calls leave LastMs alone.
 */
#include "tool/interval_throttle.h"

namespace tool {

bool TIntervalThrottle::Due(qint64 nowMs) {
  if (Passed && nowMs - LastMs < IntervalMs) return false;
  Passed = true;
  LastMs = nowMs;
  return true;
}

}  // namespace tool
