/*
 * Disables the start button and shows the wait cursor for the guard's lifetime. Qt stacks override
 * cursors, so the one set here needs exactly one restore.
 */
#include "window/busy_guard.h"

#include <QApplication>
#include <QWidget>

namespace window {

TBusyGuard::TBusyGuard(QWidget& startButton) : StartButton(startButton) {
  StartButton.setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyGuard::~TBusyGuard() {
  QApplication::restoreOverrideCursor();
  StartButton.setEnabled(true);
}

}  // namespace window
