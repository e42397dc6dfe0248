/*
 * Lets the user edit a catalog's search folders, drive mappings, code page and locale. The
 * constructor fills the controls from the options given, Options() reads them back into a new set,
 * and the caller's options are not touched. OK goes through accept(), which closes the dialog only
 * after the mapping rows parse and the conversion's own functions have taken the options without
 * throwing. Both combo boxes keep "default" as their first entry, stored as an empty string, and
 * SelectData and ChosenValue translate between entry and value.
 */
#include "window/options_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "conversion/default_code_page.h"
#include "conversion/failure_text.h"
#include "window/handler_boundary.h"
#include "window/window_language.h"

namespace window {

namespace {

// The Windows code pages a catalog is likely in; any other name iconv
// knows may be typed.
const char* const KnownCodePages[] = {"CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255", "CP1256",
                                      "CP1257", "CP1258", "CP874",  "CP932",  "CP936",  "CP949",  "CP950"};
constexpr const char* WrongMappingText =
    QT_TRANSLATE_NOOP("window", "A drive mapping needs a prefix such as C:\\Films or \\\\server\\share and a folder");

QPushButton* SideButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  // In a dialog a push button is auto-default, so Enter would press the side button that has the
  // focus. Turning this off leaves Enter to the dialog's own default button.
  button->setAutoDefault(false);
  return button;
}

// A list's side buttons, one above the other.
QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons) {
  // The column has no parent yet; it gets one when the constructor adds it to a row's layout.
  auto* column = new QVBoxLayout;
  for (QPushButton* button : buttons) column->addWidget(button);
  column->addStretch();
  return column;
}

// Call this after the entries are added, since it searches them. A value that is not listed, such
// as a locale not installed here, goes into the edit line, so it is shown and kept instead of
// falling back to the default.
void SelectData(QComboBox& box, const QString& value) {
  if (value.isEmpty()) {
    box.setCurrentIndex(0);
    return;
  }
  const int index = box.findData(value);
  if (index >= 0)
    box.setCurrentIndex(index);
  else
    box.setEditText(value);
}

// The value chosen or typed; "" for the first entry, the default.
QString ChosenValue(const QComboBox& box) {
  // The index alone doesn't tell: typing into an editable box can leave it at 0 while the text has
  // changed. The text must therefore still be the first entry's caption.
  if (box.currentIndex() == 0 && box.currentText() == box.itemText(0)) return "";
  const int index = box.findText(box.currentText());
  // Typed text that equals an entry counts as that entry. Other text is taken as typed without
  // outer blanks, so " CP437 " gives "CP437", and an emptied box gives "", the default again.
  return index >= 0 ? box.itemData(index).toString() : box.currentText().trimmed();
}

}  // namespace

QStringList InstalledLocales() {
  QProcess locale;
  locale.start("locale", {"-a"});
  // Blocks for at most 5 seconds. If the command can't be started, takes too long, crashes or
  // reports an error, the list is empty; the locale box then offers just its default, but a name
  // can still be typed.
  if (!locale.waitForFinished(5000) || locale.exitStatus() != QProcess::NormalExit || locale.exitCode() != 0) return {};
  return QString::fromLocal8Bit(locale.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TOptionsDialog::TOptionsDialog(const conversion::TCatalogOptions& options, const QString& defaultCodePage,
                               const QString& defaultLocale, const QStringList& locales, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Tr(OptionsCaption));
  // Both AddSearchFolder and AddMapping ask through this function. A cancelled dialog returns an
  // empty string.
  ChooseFolder = [this] {
    return QFileDialog::getExistingDirectory(this, Tr(QT_TRANSLATE_NOOP("window", "Picture folder")));
  };

  lstSearch = new QListWidget(this);
  for (const std::string& folder : options.SearchFolders) lstSearch->addItem(QString::fromStdString(folder));
  auto* addFolder = SideButton(Tr(QT_TRANSLATE_NOOP("window", "&Add…")), this);
  auto* removeFolder = SideButton(Tr(QT_TRANSLATE_NOOP("window", "&Remove")), this);
  auto* upFolder = SideButton(Tr(QT_TRANSLATE_NOOP("window", "&Up")), this);
  auto* downFolder = SideButton(Tr(QT_TRANSLATE_NOOP("window", "Do&wn")), this);
  connect(addFolder, &QPushButton::clicked, this, &TOptionsDialog::AddSearchFolder);
  // Deleting an item also takes it out of its list. With nothing selected the pointer is null and
  // the delete does nothing.
  connect(removeFolder, &QPushButton::clicked, this, [this] { delete lstSearch->currentItem(); });
  connect(upFolder, &QPushButton::clicked, this, [this] { MoveSearchFolder(-1); });
  connect(downFolder, &QPushButton::clicked, this, [this] { MoveSearchFolder(1); });

  grdMappings = new QTableWidget(0, 2, this);
  grdMappings->setHorizontalHeaderLabels(
      {Tr(QT_TRANSLATE_NOOP("window", "Windows prefix")), Tr(QT_TRANSLATE_NOOP("window", "Folder"))});
  grdMappings->horizontalHeader()->setStretchLastSection(true);
  // The prefix column as wide as its caption and its longest prefix.
  grdMappings->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grdMappings->verticalHeader()->hide();
  // Tab then moves on to the next control instead of from cell to cell, so the keyboard can leave
  // the table.
  grdMappings->setTabKeyNavigation(false);
  for (const conversion::TPictureMapping& mapping : options.Mappings) {
    const QString text = QString::fromStdString(mapping.Text);
    // The split is at the first equals sign, so a folder may contain others: "C:\Films=/data/a=b"
    // becomes "C:\Films" and "/data/a=b". MappingInRow joins the two cells again in the same form.
    const qsizetype equals = text.indexOf('=');
    const int row = grdMappings->rowCount();
    grdMappings->insertRow(row);
    grdMappings->setItem(row, 0, new QTableWidgetItem(text.left(equals)));
    grdMappings->setItem(row, 1, new QTableWidgetItem(text.mid(equals + 1)));
  }
  auto* addMapping = SideButton(Tr(QT_TRANSLATE_NOOP("window", "A&dd")), this);
  auto* removeMapping = SideButton(Tr(QT_TRANSLATE_NOOP("window", "R&emove")), this);
  connect(addMapping, &QPushButton::clicked, this, &TOptionsDialog::AddMapping);
  connect(removeMapping, &QPushButton::clicked, this, [this] {
    // The current row is -1 when no cell is current.
    if (grdMappings->currentRow() >= 0) grdMappings->removeRow(grdMappings->currentRow());
  });

  cbxCodePage = new QComboBox(this);
  cbxCodePage->setEditable(true);
  cbxCodePage->addItem(Tr(QT_TRANSLATE_NOOP("window", "Default (%1)")).arg(defaultCodePage), QString());
  for (const char* name : KnownCodePages) cbxCodePage->addItem(name, QString(name));
  SelectData(*cbxCodePage, QString::fromStdString(options.CodePage));

  cbxLocale = new QComboBox(this);
  cbxLocale->setEditable(true);
  cbxLocale->addItem(Tr(QT_TRANSLATE_NOOP("window", "Default (%1)")).arg(defaultLocale), QString());
  for (const QString& name : locales) cbxLocale->addItem(name, name);
  SelectData(*cbxLocale, QString::fromStdString(options.Locale));

  auto* searchLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("window", "Picture &folders to search, in this order:")), this);
  // The buddy gets the focus when the label's shortcut letter is pressed.
  searchLabel->setBuddy(lstSearch);
  auto* mappingsLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("window", "Drive &mappings:")), this);
  mappingsLabel->setBuddy(grdMappings);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(lstSearch);
  searchRow->addLayout(ButtonColumn({addFolder, removeFolder, upFolder, downFolder}));
  auto* mappingsRow = new QHBoxLayout;
  mappingsRow->addWidget(grdMappings);
  mappingsRow->addLayout(ButtonColumn({addMapping, removeMapping}));
  auto* choices = new QFormLayout;
  choices->addRow(Tr(QT_TRANSLATE_NOOP("window", "Code &page of the catalog:")), cbxCodePage);
  choices->addRow(Tr(QT_TRANSLATE_NOOP("window", "&Locale of dates and numbers:")), cbxLocale);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TOptionsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TOptionsDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(searchLabel);
  layout->addLayout(searchRow);
  layout->addWidget(mappingsLabel);
  layout->addLayout(mappingsRow);
  layout->addLayout(choices);
  layout->addWidget(buttons);
  // Room for a folder's whole path at any font.
  resize(std::max(sizeHint().width(), fontMetrics().averageCharWidth() * 72), sizeHint().height());
}

// Rebuilds the "prefix=folder" text and leaves the judgement to ParsePictureMapping; empty when
// that refuses it. Blanks around the prefix are dropped, but the folder is passed on exactly as it
// stands in its cell.
std::optional<conversion::TPictureMapping> TOptionsDialog::MappingInRow(int row) const {
  const auto cell = [&](int column) {
    // A cell that was never given an item has a null pointer and reads as empty text.
    return grdMappings->item(row, column) ? grdMappings->item(row, column)->text() : "";
  };
  return conversion::ParsePictureMapping((cell(0).trimmed() + "=" + cell(1)).toStdString());
}

conversion::TCatalogOptions TOptionsDialog::Options() const {
  conversion::TCatalogOptions options;
  for (int i = 0; i < lstSearch->count(); ++i)
    options.SearchFolders.push_back(lstSearch->item(i)->text().toStdString());
  // Rows that don't parse are left out without a word, which is why accept() checks them all
  // before it calls this.
  for (int row = 0; row < grdMappings->rowCount(); ++row)
    if (auto mapping = MappingInRow(row)) options.Mappings.push_back(*mapping);
  options.CodePage = ChosenValue(*cbxCodePage).toStdString();
  options.Locale = ChosenValue(*cbxLocale).toStdString();
  return options;
}

void TOptionsDialog::accept() {
  // An exception thrown in here skips QDialog::accept() at the end, so the dialog stays open with
  // the user's entries.
  RunHandler(this, [this] {
    for (int row = 0; row < grdMappings->rowCount(); ++row)
      if (!MappingInRow(row)) throw rt::Exception(Tr(WrongMappingText).toStdString());
    const conversion::TCatalogOptions options = Options();
    // The results of these two calls are dropped. They are made so that options they refuse by
    // throwing are caught while the user can still change them.
    conversion::FormatSettingsOf(options);
    conversion::ConversionOptionsOf(options, conversion::EnvironmentLocaleName());
    QDialog::accept();
  });
}

void TOptionsDialog::AddSearchFolder() {
  const QString folder = ChooseFolder();
  // A cancelled choice leaves the list as it was.
  if (folder.isEmpty()) return;
  lstSearch->addItem(folder);
  lstSearch->setCurrentRow(lstSearch->count() - 1);
}

void TOptionsDialog::MoveSearchFolder(int by) {
  const int row = lstSearch->currentRow();
  const int to = row + by;
  // Without a current row, row is -1 and a move down would give 0, a valid place, so row is tested
  // by itself. The other tests stop the first folder from moving up and the last from moving down.
  if (row < 0 || to < 0 || to >= lstSearch->count()) return;
  // The item is taken out before it is inserted, so `to` counts in the shortened list: moving A
  // down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
  lstSearch->insertItem(to, lstSearch->takeItem(row));
  // The selection follows the folder, so pressing the button again moves the same one further.
  lstSearch->setCurrentRow(to);
}

void TOptionsDialog::AddMapping() {
  const int row = grdMappings->rowCount();
  grdMappings->insertRow(row);
  grdMappings->setItem(row, 0, new QTableWidgetItem("C:\\"));
  // The row is already in the table while the folder is being chosen. Cancelling keeps the row
  // with an empty folder cell, which can be typed into or removed.
  grdMappings->setItem(row, 1, new QTableWidgetItem(ChooseFolder()));
  grdMappings->setCurrentCell(row, 0);
  // The prefix opens for editing at once, as "C:\" is just a start to be completed or replaced.
  grdMappings->editItem(grdMappings->item(row, 0));
}

}  // namespace window
