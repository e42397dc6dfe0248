/*
 * Writes through QSaveFile, which fills a temporary file and puts it in the target's place at
 * commit.
 */
#include "window/log_file.h"

#include <QSaveFile>

#include "runtime/exceptions.h"

namespace window {

QString LogNotSavedText(const QString& path, const QString& reason) {
  return QString("Cannot save the log to \"%1\": %2").arg(path, reason);
}

void SaveLogText(const QString& path, const QString& text) {
  QByteArray bytes = text.toUtf8();
  // The text has breaks only between lines, so the last line gets its own here; an empty log gives
  // an empty file.
  if (!bytes.isEmpty()) bytes += '\n';
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw rt::Exception(LogNotSavedText(path, file.errorString()).toLocal8Bit().toStdString());
}

}  // namespace window
