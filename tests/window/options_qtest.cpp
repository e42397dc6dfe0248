// Options for a catalog from Windows: the dialog shows and edits them and
// refuses what a run would refuse; the window keeps them per source catalog
// in the settings, applies them to the run and names them in the log;
// options given on the command line hold for the first run.

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/first_start.h"
#include "window/form_run.h"
#include "window/main_form.h"
#include "window/modal_box.h"
#include "window/options_dialog.h"

namespace {

const std::vector<std::uint8_t> Cover = {'J', 'P', 'E', 'G', 4, 2};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A catalog whose two pictures are found only through the options: one
// under a mapped drive path, one by its tail in a search folder.
struct TWindowsCatalog {
  support::TTempFolder Folder;
  std::string Source = Folder / "catalog/films.vrb";
  std::string Mapped = Folder / "mapped";
  std::string Searched = Folder / "searched";

  TWindowsCatalog() {
    Folder.Write("mapped/a.jpg", Cover);
    Folder.Write("searched/b.jpg", Cover);
    support::TMovieFixture first, second;
    first.Number = 1;
    first.Picture = "C:\\Films\\a.jpg";
    second.Number = 2;
    second.Picture = "D:\\Old\\b.jpg";
    Folder.Write("catalog/films.vrb", support::Catalog41({first, second}));
  }

  conversion::TCatalogOptions Options() const {
    conversion::TCatalogOptions options;
    options.Mappings.push_back(*conversion::ParsePictureMapping("C:\\Films=" + Mapped));
    options.SearchFolders.push_back(Searched);
    options.CodePage = "CP1250";
    return options;
  }
};

QStringList MappingTexts(const conversion::TCatalogOptions& options) {
  QStringList texts;
  for (const auto& mapping : options.Mappings) texts << Q(mapping.Text);
  return texts;
}

QStringList Folders(const conversion::TCatalogOptions& options) {
  QStringList folders;
  for (const auto& folder : options.SearchFolders) folders << Q(folder);
  return folders;
}

// Checks the catalog in `form` and gives the log's lines after the run's first.
QStringList CheckLines(window::TMainForm& form) {
  form.edtLog->clear();
  if (!support::ClickAndWait(form, form.btnCheck)) return {"(the check did not end)"};
  return form.edtLog->toPlainText().split('\n').mid(1);
}

}  // namespace

class TOptionsTest : public QObject {
  Q_OBJECT

private slots:
  void init() { support::StartAsOnFirstRun(); }

  void KeptPerCatalogAndApplied() {
    TWindowsCatalog catalog;
    {
      window::TMainForm form;
      form.show();
      form.edtSource->SetText(Q(catalog.Source));
      // Without the options neither picture is found.
      QStringList lines = CheckLines(form);
      QCOMPARE(lines.size(), 3);
      QVERIFY(lines[0].startsWith("Movie num=1, ") && lines[1].startsWith("Movie num=2, "));

      int shown = 0;
      form.ExecuteOptions = [&](conversion::TCatalogOptions& options) {
        ++shown;
        [&] { QVERIFY(!options.Any()); }();
        options = catalog.Options();
        return true;
      };
      QTest::mouseClick(form.btnOptions, Qt::LeftButton);
      QCOMPARE(shown, 1);
      lines = CheckLines(form);
      QCOMPARE(lines.value(0), Q("Options: search \"" + catalog.Searched + "\"; map C:\\Films=" + catalog.Mapped +
                                 "; code page CP1250"));
      QCOMPARE(lines.value(1), Q("Movie num=1: found \"" + catalog.Mapped + "/a.jpg\" (mapping)"));
      QCOMPARE(lines.value(2), Q("Movie num=2: found \"" + catalog.Searched + "/b.jpg\" (tail)"));
      QCOMPARE(lines.size(), 4);
      // Checks write nothing.
      QCOMPARE(QDir(Q(catalog.Folder / "catalog")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
               QStringList{"films.vrb"});
    }
    // The next start of the program has them for this catalog, and none for another.
    window::TMainForm form;
    conversion::TCatalogOptions seen;
    form.ExecuteOptions = [&](conversion::TCatalogOptions& options) {
      seen = options;
      return false;
    };
    form.edtSource->SetText(Q(catalog.Source));
    QTest::mouseClick(form.btnOptions, Qt::LeftButton);
    QCOMPARE(Folders(seen), QStringList{Q(catalog.Searched)});
    QCOMPARE(MappingTexts(seen), QStringList{Q("C:\\Films=" + catalog.Mapped)});
    QCOMPARE(Q(seen.CodePage), QString("CP1250"));
    form.edtSource->SetText(Q(catalog.Folder / "other.vrb"));
    QTest::mouseClick(form.btnOptions, Qt::LeftButton);
    QVERIFY(!seen.Any());
  }

  // As from `import_images --search DIR --map ... FILE`: the first run uses
  // them and keeps them for its catalog.
  void GivenOptionsHoldForTheFirstRun() {
    TWindowsCatalog catalog;
    window::TMainForm form;
    form.show();
    form.SetGivenOptions(catalog.Options());
    form.ChooseSource(catalog.Source);
    QCOMPARE(form.edtTarget->Text(), Q(catalog.Folder / "catalog/films-stored.vrb"));
    support::TModalBoxCloser closer([](QMessageBox&) {});
    QVERIFY(support::ClickAndWait(form, form.btnTarget));
    QCOMPARE(closer.Seen, 1);
    QVERIFY(form.lblTotals->text().startsWith("2 pictures stored, 0 failed, 2 found by name rules"));
    QCOMPARE(Folders(window::TFormSettings().CatalogOptions(catalog.Source)), QStringList{Q(catalog.Searched)});
  }

  // A folder that is gone, like an unknown code page, is refused before the run.
  void UnusableOptionsAreRefused() {
    TWindowsCatalog catalog;
    window::TMainForm form;
    form.show();
    conversion::TCatalogOptions options = catalog.Options();
    options.SearchFolders = {catalog.Folder / "gone"};
    form.SetGivenOptions(options);
    form.edtSource->SetText(Q(catalog.Source));
    QString box;
    support::TModalBoxCloser closer([&](QMessageBox& shown) { box = shown.text(); });
    QTest::mouseClick(form.btnCheck, Qt::LeftButton);
    QVERIFY(!form.Running());
    QCOMPARE(box, Q("Folder \"" + catalog.Folder / "gone" + "\" given to --search: No such file or directory."));
    QVERIFY(form.edtLog->toPlainText().isEmpty());
  }

  void DialogEditsTheOptions() {
    TWindowsCatalog catalog;
    conversion::TCatalogOptions given = catalog.Options();
    given.SearchFolders.push_back(catalog.Mapped);
    window::TOptionsDialog dialog(given, "CP1252", "C.UTF-8", {"C.utf8", "de_DE.utf8"});
    QCOMPARE(dialog.lstSearch->count(), 2);
    QCOMPARE(dialog.grdMappings->rowCount(), 1);
    QCOMPARE(dialog.grdMappings->item(0, 0)->text(), QString("C:\\Films"));
    QCOMPARE(dialog.grdMappings->item(0, 1)->text(), Q(catalog.Mapped));
    QCOMPARE(dialog.cbxCodePage->currentText(), QString("CP1250"));
    QCOMPARE(dialog.cbxCodePage->itemText(0), QString("Default (CP1252)"));
    QCOMPARE(dialog.cbxLocale->itemText(0), QString("Default (C.UTF-8)"));

    // The second folder moves up; a third is added and removed again.
    dialog.lstSearch->setCurrentRow(1);
    const auto button = [&](const QString& caption) {
      for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
      return static_cast<QPushButton*>(nullptr);
    };
    QTest::mouseClick(button("&Up"), Qt::LeftButton);
    dialog.ChooseFolder = [&] { return Q(catalog.Folder / "catalog"); };
    QTest::mouseClick(button("&Add…"), Qt::LeftButton);
    QCOMPARE(dialog.lstSearch->count(), 3);
    QTest::mouseClick(button("&Remove"), Qt::LeftButton);
    dialog.cbxCodePage->setCurrentIndex(0);
    dialog.cbxLocale->setCurrentIndex(dialog.cbxLocale->findText("de_DE.utf8"));
    const conversion::TCatalogOptions edited = dialog.Options();
    QCOMPARE(Folders(edited), QStringList({Q(catalog.Mapped), Q(catalog.Searched)}));
    QCOMPARE(MappingTexts(edited), QStringList{Q("C:\\Films=" + catalog.Mapped)});
    QVERIFY(edited.CodePage.empty());
    QCOMPARE(Q(edited.Locale), QString("de_DE.utf8"));
  }

  // OK keeps the dialog open, with the run's message, while an option cannot be used.
  void DialogRefusesWhatARunWould_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("message");  // "" when accepted
    QTest::newRow("usable") << "C:\\Films"
                            << "CP1250"
                            << "";
    QTest::newRow("no drive") << "Films"
                              << "CP1250"
                              << "A drive mapping needs a prefix such as C:\\Films or \\\\server\\share and a folder.";
    QTest::newRow("unknown code page") << "C:\\Films"
                                       << "NO-SUCH"
                                       << "Unknown code page \"NO-SUCH\" (iconv --list names the known ones)";
  }
  void DialogRefusesWhatARunWould() {
    QFETCH(QString, prefix);
    QFETCH(QString, codePage);
    QFETCH(QString, message);
    TWindowsCatalog catalog;
    window::TOptionsDialog dialog(catalog.Options(), "CP1252", "C", {});
    dialog.grdMappings->item(0, 0)->setText(prefix);
    dialog.cbxCodePage->setEditText(codePage);
    QString box;
    support::TModalBoxCloser closer([&](QMessageBox& shown) { box = shown.text(); });
    dialog.show();
    dialog.accept();
    QCOMPARE(box, message);
    QCOMPARE(dialog.result() == QDialog::Accepted, message.isEmpty());
  }
};

QTEST_MAIN(TOptionsTest)
#include "options_qtest.moc"
