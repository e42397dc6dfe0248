/*
 * Builds a D-Bus Notify call and posts it on the session bus if the service is registered there.
 */
#include "window/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "window/application_identity.h"

namespace window {

namespace {
// The server decides how long the note stays.
constexpr int ServerTimeout = -1;
}  // namespace

void SendDesktopNotification(const QString& summary, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // A service that the bus could start on demand but that is not running counts as absent.
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(NotificationService)) return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(NotificationService, NotificationPath, NotificationService, "Notify");
  // D-Bus matches arguments by position and type, so the 0 is unsigned; as the id of the note to
  // replace, it replaces none.
  call << QString(ApplicationName) << 0u << QString(ApplicationName) << summary << body << QStringList{}
       << QVariantMap{} << ServerTimeout;
  bus.asyncCall(call);
}

}  // namespace window
