#pragma once
// "i of N pictures" while a run stores pictures. The run keeps the event
// loop waiting, so the bar paints itself at once, but not more often than
// the eye can follow: painting every picture of a large catalog would
// cost more than loading it.

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include "window/interval_throttle.h"

class QLocale;
class QProgressBar;

namespace window {

// "8,474 of 15,000 pictures", grouped as `locale` groups digits (the bar's
// own "%v" never groups them).
QString ProgressText(int done, int total, const QLocale& locale);

// Shows the bar on the first step that has pictures to count, and hides
// it again when destroyed.
class TProgressDisplay {
public:
  static constexpr qint64 RepaintIntervalMs = 50;

  explicit TProgressDisplay(QProgressBar& bar);
  ~TProgressDisplay();
  TProgressDisplay(const TProgressDisplay&) = delete;
  TProgressDisplay& operator=(const TProgressDisplay&) = delete;

  // Before picture `done` (0-based) of `total`. Steps inside the interval
  // are dropped, except done == total, the end, which is always painted.
  // With total == 0 the bar stays as it is.
  void Step(int done, int total);

private:
  QProgressBar& Bar;
  QElapsedTimer Clock;
  TIntervalThrottle Throttle{RepaintIntervalMs};
};

}  // namespace window
