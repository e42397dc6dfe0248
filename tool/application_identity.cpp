/*
 * Hands the program's name and version constants to Qt's application-wide settings.
 */
#include "tool/application_identity.h"

#include <QApplication>

namespace tool {

void InitApplicationIdentity() {
  QApplication::setApplicationName(ApplicationName);
  QApplication::setApplicationVersion(ApplicationVersion);
}

}  // namespace tool
