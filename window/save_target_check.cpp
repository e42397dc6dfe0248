#include "window/save_target_check.h"

#include <QFileInfo>

namespace window {

std::optional<QString> SaveTargetRefusal(const QString& path) {
  const QFileInfo target(path);
  const QFileInfo folder(target.absolutePath());
  if (!folder.isDir()) return QString("The folder \"%1\" does not exist.").arg(folder.filePath());
  if (!target.exists()) return std::nullopt;
  // No write permission bit counts as read-only even for a user, such as
  // root, whom the system would let write it.
  constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (!target.isWritable() || !(target.permissions() & anyWrite))
    return QString("The file \"%1\" is read-only.").arg(target.filePath());
  return std::nullopt;
}

}  // namespace window
