/*
 * Hands the program's name and version to Qt and assembles its icon from PNG files in the
 * resources.
 */
#include "window/application_identity.h"

#include <QApplication>
#include <QIcon>

namespace window {

void InitApplicationIdentity() {
  QApplication::setApplicationName(ApplicationName);
  QApplication::setApplicationVersion(ApplicationVersion);
}

QIcon ApplicationIcon() {
  QIcon icon;
  // Size 16, for example, adds ":/icons/import_images-16.png".
  for (const int size : ApplicationIconSizes) icon.addFile(QString(":/icons/import_images-%1.png").arg(size));
  return icon;
}

}  // namespace window
