#pragma once
// The options of one source catalog from Windows, as vrb-import takes them
// on its command line: the folders to search for pictures, in order; the
// mappings of drive and share prefixes to folders; the code page of its
// texts; the locale its dates and numbers are written in.

#include <QDialog>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "conversion/catalog_options.h"

class QComboBox;
class QListWidget;
class QTableWidget;

namespace window {

inline constexpr const char* OptionsCaption = QT_TRANSLATE_NOOP("window", "Options");

// The installed locales, as `locale -a` lists them; empty when it cannot be run.
QStringList InstalledLocales();

class TOptionsDialog : public QDialog {
  Q_OBJECT

public:
  // `defaultCodePage` and `defaultLocale` are named in the first entry of
  // their lists, which leaves the choice to them.
  TOptionsDialog(const conversion::TCatalogOptions& options, const QString& defaultCodePage,
                 const QString& defaultLocale, const QStringList& locales, QWidget* parent = nullptr);

  // As the dialog shows them; mappings that do not read as PREFIX=FOLDER are left out.
  conversion::TCatalogOptions Options() const;

  // The controls, for the keyboard and for tests.
  QListWidget* lstSearch;
  QTableWidget* grdMappings;
  QComboBox* cbxCodePage;
  QComboBox* cbxLocale;

  // Asks for a folder; replaceable so that a test needs no modal dialog.
  std::function<QString()> ChooseFolder;

  // OK: refused, with the message the run would give, while an option
  // cannot be used (a folder that is not there, an unknown code page, a
  // mapping that is no PREFIX=FOLDER).
  void accept() override;

private:
  std::optional<conversion::TPictureMapping> MappingInRow(int row) const;
  void AddSearchFolder();
  void MoveSearchFolder(int by);
  void AddMapping();
};

}  // namespace window
