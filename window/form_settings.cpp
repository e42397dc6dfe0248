/*
 * Keeps the window's state in QSettings: a few fixed keys, and one group per source catalog for
 * its options. CatalogOptions and SetCatalogOptions must build the same group path and use the
 * same keys below it, or kept options are no longer found. A missing key reads as an empty text or
 * list, so a first run needs no case of its own.
 */
#include "window/form_settings.h"

#include "window/application_identity.h"

namespace window {

namespace {
// Renaming a key leaves the values already kept under its old name unread.
constexpr const char* OpenFolderKey = "dialogs/open-folder";
constexpr const char* SaveFolderKey = "dialogs/save-folder";
constexpr const char* WindowGeometryKey = "window/geometry";
constexpr const char* CatalogsGroup = "catalogs";
constexpr const char* SearchKey = "search";
constexpr const char* MapKey = "map";
constexpr const char* CodePageKey = "codepage";
constexpr const char* LocaleKey = "locale";

// One key for one catalog: its name's bytes, escaped so that no '/' makes
// it a group of its own.
QString CatalogKey(const std::string& source) {
  // Percent-encoding yields plain ASCII, so fromLatin1 loses nothing: /a/b.vrb becomes
  // %2Fa%2Fb.vrb.
  return QString::fromLatin1(QByteArray::fromStdString(source).toPercentEncoding());
}

QStringList Texts(const std::vector<std::string>& items) {
  QStringList texts;
  for (const std::string& item : items) texts << QString::fromStdString(item);
  return texts;
}

}  // namespace

// These two names choose the store that is opened, so changing either one leaves the kept settings
// behind.
TFormSettings::TFormSettings() : Settings(SettingsOrganization, ApplicationName) {}

QString TFormSettings::OpenFolder() const { return Settings.value(OpenFolderKey).toString(); }
void TFormSettings::SetOpenFolder(const QString& folder) { Settings.setValue(OpenFolderKey, folder); }

QString TFormSettings::SaveFolder() const { return Settings.value(SaveFolderKey).toString(); }
void TFormSettings::SetSaveFolder(const QString& folder) { Settings.setValue(SaveFolderKey, folder); }

QByteArray TFormSettings::WindowGeometry() const { return Settings.value(WindowGeometryKey).toByteArray(); }
void TFormSettings::SetWindowGeometry(const QByteArray& geometry) { Settings.setValue(WindowGeometryKey, geometry); }

conversion::TCatalogOptions TFormSettings::CatalogOptions(const std::string& source) const {
  conversion::TCatalogOptions options;
  const QString group = QString(CatalogsGroup) + "/" + CatalogKey(source) + "/";
  for (const QString& folder : Settings.value(group + SearchKey).toStringList())
    options.SearchFolders.push_back(folder.toStdString());
  // Kept as typed; one that no longer reads as a mapping is dropped.
  for (const QString& text : Settings.value(group + MapKey).toStringList())
    if (auto mapping = conversion::ParsePictureMapping(text.toStdString())) options.Mappings.push_back(*mapping);
  options.CodePage = Settings.value(group + CodePageKey).toString().toStdString();
  options.Locale = Settings.value(group + LocaleKey).toString().toStdString();
  return options;
}

void TFormSettings::SetCatalogOptions(const std::string& source, const conversion::TCatalogOptions& options) {
  // Has no slash at its end, unlike the path built for reading, because remove takes the group's
  // own name and drops every key below it.
  const QString group = QString(CatalogsGroup) + "/" + CatalogKey(source);
  // Options that set nothing are not stored; removing the group also clears what an earlier call
  // kept for this catalog.
  if (!options.Any()) {
    Settings.remove(group);
    return;
  }
  std::vector<std::string> mappings;
  // The mapping's text is stored rather than its parsed parts, as CatalogOptions parses it again
  // on reading.
  for (const conversion::TPictureMapping& mapping : options.Mappings) mappings.push_back(mapping.Text);
  // All four keys are written, empty ones too, so that no value from an earlier call survives
  // beside the new ones.
  Settings.setValue(group + "/" + SearchKey, Texts(options.SearchFolders));
  Settings.setValue(group + "/" + MapKey, Texts(mappings));
  Settings.setValue(group + "/" + CodePageKey, QString::fromStdString(options.CodePage));
  Settings.setValue(group + "/" + LocaleKey, QString::fromStdString(options.Locale));
}

}  // namespace window
