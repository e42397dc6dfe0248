#pragma once
// The line that opens each run in the log, so that runs one after another
// can be told apart: when it started and on which catalog.

#include <QDateTime>
#include <QString>

#include "window/conversion_thread.h"

namespace window {

// "[2026-12-24 18:05:09] Converting \"/films/all.vrb\"", or "Checking" for
// a check; the time as the clock shows it, in this fixed form whatever the locale.
QString RunStartLine(TRunRequest::TKind kind, const QDateTime& started, const QString& source);

}  // namespace window
