#pragma once
// What the program does at start-up, for a window test: identity and theme
// flag, with the settings in Qt's test folder and emptied, as on the first
// run of the program.

#include <QSettings>
#include <QStandardPaths>

#include "controls/ZelCommon.h"
#include "window/application_identity.h"

namespace support {

inline void ClearSettings() { QSettings(window::SettingsOrganization, window::ApplicationName).clear(); }

inline void StartAsOnFirstRun() {
  QStandardPaths::setTestModeEnabled(true);
  ClearSettings();
  window::InitApplicationIdentity();
  zel::InitThemesActive();
}

}  // namespace support
