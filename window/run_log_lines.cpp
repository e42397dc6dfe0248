#include "window/run_log_lines.h"
#include "window/window_language.h"

namespace window {

QString RunStartLine(TRunRequest::TKind kind, const QDateTime& started, const QString& source) {
  const QString action = kind == TRunRequest::TKind::Check ? Tr(QT_TRANSLATE_NOOP("window", "Checking"))
                                                           : Tr(QT_TRANSLATE_NOOP("window", "Converting"));
  return Tr(QT_TRANSLATE_NOOP("window", "[%1] %2 \"%3\"")).arg(started.toString("yyyy-MM-dd HH:mm:ss"), action, source);
}

}  // namespace window
