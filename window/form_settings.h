#pragma once
// What the window keeps from one run of the program to the next: the
// folders its dialogs were last used in, its own size and position, and
// for each source catalog the options it was converted with. The field
// texts are not kept; they start empty.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <string>

#include "conversion/catalog_options.h"

namespace window {

class TFormSettings {
public:
  TFormSettings();

  QString OpenFolder() const;
  void SetOpenFolder(const QString& folder);
  QString SaveFolder() const;
  void SetSaveFolder(const QString& folder);
  // As QWidget::saveGeometry gives it; empty when none was kept.
  QByteArray WindowGeometry() const;
  void SetWindowGeometry(const QByteArray& geometry);
  // Kept under the catalog's name as the system spells it (absolute);
  // none given when nothing is kept.
  conversion::TCatalogOptions CatalogOptions(const std::string& source) const;
  void SetCatalogOptions(const std::string& source, const conversion::TCatalogOptions& options);

private:
  QSettings Settings;
};

}  // namespace window
