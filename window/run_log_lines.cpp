/*
 * Fills one fixed pattern; a kind other than Check is logged as Converting.
 */
#include "window/run_log_lines.h"

namespace window {

QString RunStartLine(TRunRequest::TKind kind, const QDateTime& started, const QString& source) {
  const char* action = kind == TRunRequest::TKind::Check ? "Checking" : "Converting";
  // Passing all three values in one call keeps a "%1" inside the source path from being replaced.
  return QString("[%1] %2 \"%3\"").arg(started.toString("yyyy-MM-dd HH:mm:ss"), action, source);
}

}  // namespace window
