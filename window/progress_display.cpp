#include "window/progress_display.h"

#include <QLocale>
#include <QProgressBar>

namespace window {

QString ProgressText(int done, int total, const QLocale& locale) {
  return QString("%1 of %2 pictures").arg(locale.toString(done), locale.toString(total));
}

TProgressDisplay::TProgressDisplay(QProgressBar& bar) : Bar(bar) { Clock.start(); }

TProgressDisplay::~TProgressDisplay() { Bar.hide(); }

void TProgressDisplay::Step(int done, int total) {
  // Nothing to count: a bar with an empty range would show Qt's busy indicator.
  if (total == 0) return;
  if (!Throttle.Due(Clock.elapsed()) && done != total) return;
  // The bar repaints itself on some value changes; one paint per step is enough.
  Bar.setUpdatesEnabled(false);
  Bar.setRange(0, total);
  Bar.setValue(done);
  Bar.setFormat(ProgressText(done, total, Bar.locale()));
  Bar.show();
  Bar.setUpdatesEnabled(true);
  Bar.repaint();
}

}  // namespace window
