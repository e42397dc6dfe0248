#pragma once
// "i of N pictures, 0:42 left" while a run stores pictures, painted at
// once but not more often than the eye can follow: painting every picture
// of a large catalog would cost more than loading it.

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <optional>

#include "window/interval_throttle.h"

class QFontMetrics;
class QLocale;
class QProgressBar;

namespace window {

// "8,474 of 15,000 pictures", grouped as `locale` groups digits (the bar's
// own "%v" never groups them), and ", 0:42 left" when the time left is known.
QString ProgressText(int done, int total, const QLocale& locale,
                     std::optional<std::chrono::seconds> left = std::nullopt);

// The longest of these that fits `width` pixels in `metrics`: the whole
// text, then "8,474 of 15,000, 0:42 left", then the text without the time left.
QString FittedProgressText(int done, int total, const QLocale& locale, std::optional<std::chrono::seconds> left,
                           const QFontMetrics& metrics, int width);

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
  // With total == 0 the bar stays as it is. The time left is extrapolated
  // from the time since the first step, as the command line does.
  void Step(int done, int total);
  // The same, `elapsedMs` after the first step.
  void Step(int done, int total, qint64 elapsedMs);

private:
  QProgressBar& Bar;
  QElapsedTimer Clock;  // from the first step
  TIntervalThrottle Throttle{RepaintIntervalMs};
};

}  // namespace window
