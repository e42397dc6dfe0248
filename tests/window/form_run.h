#pragma once
// Runs in the window from a test: the run goes on its own thread, so a
// press of Start or Check returns at once, and the test waits for the end.

#include <QAbstractButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include "window/main_form.h"

namespace support {

// Clicks `button` and, when that started a run, waits until it has ended
// and its box is closed (a TModalBoxCloser closes it). False when a run
// started and did not end in time.
inline bool ClickAndWait(window::TMainForm& form, QAbstractButton* button, int timeoutMs = 30000) {
  QSignalSpy ended(&form, &window::TMainForm::RunEnded);
  QTest::mouseClick(button, Qt::LeftButton);
  if (!form.Running() && ended.isEmpty()) return true;
  return !ended.isEmpty() || ended.wait(timeoutMs);
}

// Waits for a run that a key or a call started.
inline bool WaitForRunEnd(window::TMainForm& form, int timeoutMs = 30000) {
  if (!form.Running()) return true;
  QSignalSpy ended(&form, &window::TMainForm::RunEnded);
  return ended.wait(timeoutMs);
}

// The line each run begins with in the log.
inline bool IsRunStartLine(const QString& line) {
  static const QRegularExpression start(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] (Converting|Checking) ".*"$)");
  return start.match(line).hasMatch();
}

// The log's lines without the lines that begin the runs.
inline QStringList RunLines(const QString& log) {
  QStringList lines;
  for (const QString& line : log.split('\n', Qt::SkipEmptyParts))
    if (!IsRunStartLine(line)) lines << line;
  return lines;
}

}  // namespace support
