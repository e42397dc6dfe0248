#include "window/progress_display.h"

#include <QLocale>
#include <QProgressBar>

#include "conversion/time_left.h"

namespace window {

QString ProgressText(int done, int total, const QLocale& locale, std::optional<std::chrono::seconds> left) {
  QString text = QString("%1 of %2 pictures").arg(locale.toString(done), locale.toString(total));
  if (left) text += ", " + QString::fromStdString(conversion::TimeLeftText(*left));
  return text;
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
  Bar.setFormat(ProgressText(done, total, Bar.locale(), conversion::TimeLeft(done, total, std::chrono::milliseconds(elapsedMs))));
  Bar.show();
  Bar.setUpdatesEnabled(true);
  Bar.repaint();
}

}  // namespace window
