#pragma once
// What the program does at start-up, for a window test: identity and theme
// flag, with the settings in Qt's test folder and emptied, as on the first
// run of the program.

#include <QSettings>
#include <QStandardPaths>

#include "controls/ZelCommon.h"
#include "tool/application_identity.h"

namespace tooltest {

inline void ClearSettings() { QSettings(tool::SettingsOrganization, tool::ApplicationName).clear(); }

inline void StartAsOnFirstRun() {
  QStandardPaths::setTestModeEnabled(true);
  ClearSettings();
  tool::InitApplicationIdentity();
  zel::InitThemesActive();
}

}  // namespace tooltest
