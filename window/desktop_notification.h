#pragma once
// A note on the desktop when a long run ends while the window is not in
// front: through the freedesktop notification service on the session bus.

#include <QString>

namespace window {

// The service's name, object and interface.
inline constexpr const char* NotificationService = "org.freedesktop.Notifications";
inline constexpr const char* NotificationPath = "/org/freedesktop/Notifications";

// Sends the note without waiting for an answer; nothing happens where no
// session bus or no notification service is.
void SendDesktopNotification(const QString& summary, const QString& body);

}  // namespace window
