#include "window/progress_display.h"

#include <QFontMetrics>
#include <QLocale>
#include <QProgressBar>

#include "conversion/time_left.h"
#include "window/window_language.h"

namespace window {

namespace {
constexpr int TextMargin = 4;
}  // namespace

QString ProgressText(int done, int total, const QLocale& locale, std::optional<std::chrono::seconds> left) {
  QString text =
      Tr(QT_TRANSLATE_NOOP("window", "%1 of %2 pictures")).arg(locale.toString(done), locale.toString(total));
  if (left) text += ", " + QString::fromStdString(conversion::TimeLeftText(*left));
  return text;
}

QString FittedProgressText(int done, int total, const QLocale& locale, std::optional<std::chrono::seconds> left,
                           const QFontMetrics& metrics, int width) {
  QString whole = ProgressText(done, total, locale, left);
  if (!left || metrics.horizontalAdvance(whole) <= width) return whole;
  QString shorter =
      Tr(QT_TRANSLATE_NOOP("window", "%1 of %2, %3"))
          .arg(locale.toString(done), locale.toString(total), QString::fromStdString(conversion::TimeLeftText(*left)));
  if (metrics.horizontalAdvance(shorter) <= width) return shorter;
  return ProgressText(done, total, locale);
}

TProgressDisplay::TProgressDisplay(QProgressBar& bar) : Bar(bar) {}

TProgressDisplay::~TProgressDisplay() { Bar.hide(); }

void TProgressDisplay::Step(int done, int total) {
  if (!Clock.isValid()) Clock.start();
  Step(done, total, Clock.elapsed());
}

void TProgressDisplay::Step(int done, int total, qint64 elapsedMs) {
  // Nothing to count: a bar with an empty range would show Qt's busy indicator.
  if (total == 0) return;
  if (!Throttle.Due(elapsedMs) && done != total) return;
  // The bar repaints itself on some value changes; one paint per step is enough.
  Bar.setUpdatesEnabled(false);
  Bar.setRange(0, total);
  Bar.setValue(done);
  // The text is drawn inside the bar's frame, which the style draws a few pixels wide.
  Bar.setFormat(FittedProgressText(done, total, Bar.locale(),
                                   conversion::TimeLeft(done, total, std::chrono::milliseconds(elapsedMs)),
                                   Bar.fontMetrics(), Bar.width() - 2 * TextMargin));
  Bar.show();
  Bar.setUpdatesEnabled(true);
  Bar.repaint();
}

}  // namespace window
