#include "window/form_settings.h"

#include "window/application_identity.h"

namespace window {

namespace {
constexpr const char* OpenFolderKey = "dialogs/open-folder";
constexpr const char* SaveFolderKey = "dialogs/save-folder";
constexpr const char* WindowGeometryKey = "window/geometry";
}  // namespace

TFormSettings::TFormSettings() : Settings(SettingsOrganization, ApplicationName) {}

QString TFormSettings::OpenFolder() const { return Settings.value(OpenFolderKey).toString(); }
void TFormSettings::SetOpenFolder(const QString& folder) { Settings.setValue(OpenFolderKey, folder); }

QString TFormSettings::SaveFolder() const { return Settings.value(SaveFolderKey).toString(); }
void TFormSettings::SetSaveFolder(const QString& folder) { Settings.setValue(SaveFolderKey, folder); }

QByteArray TFormSettings::WindowGeometry() const { return Settings.value(WindowGeometryKey).toByteArray(); }
void TFormSettings::SetWindowGeometry(const QByteArray& geometry) { Settings.setValue(WindowGeometryKey, geometry); }

}  // namespace window
