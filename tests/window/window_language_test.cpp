// The window in the language its environment asks for, loaded as the
// program loads it: the captions, a run's log line and finished box, the
// stop question, and a file dialog's buttons, which are Qt's own texts.
// CTest runs it once per environment, with WINDOW_LANGUAGE the language
// expected (en, de, fr); it lives beside build/locale and
// build/translations, as build/import_images does.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>
#include <map>

#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/file_dialog.h"
#include "window/first_start.h"
#include "window/form_run.h"
#include "window/main_form.h"
#include "window/message_boxes.h"
#include "window/modal_box.h"
#include "window/window_language.h"

namespace {

// The entries of the table below fill these members by position, and since they are all QString
// the compiler cannot notice a swap. A new member needs its text at the same place in each
// language.
struct TWindowTexts {
  QString Title, Source, Target, Info, Start, Check, Options;
  QString Converting;  // the word of the line that begins a conversion
  QString LogLine;     // %1: the folder
  QString Finished, FinishedTotals, Information;
  QString StopQuestion, Yes, No;
  QString Open, Cancel;  // a file dialog's buttons, mnemonics removed
};

// Captions keep their '&', as they are compared with the widgets' raw text; the Yes, No, Open and
// Cancel texts have none, as the buttons' labels pass through WithoutMnemonic() first.
const std::map<QString, TWindowTexts> Texts = {
    {"en",
     {"Images import for Vornique Reelbook", "&Source file", "&Target file (can be the same, but not recommended)",
      "This program converts all linked pictures of a catalog to stored pictures", "St&art", "&Check", "&Options\u2026",
      "Converting",
      "Movie num=2, label=\"A2\", title=\"Lost\", picture=\"missing.jpg\" : Cannot open file \"%1missing.jpg\". No "
      "such file or directory",
      "Conversion finished successfully", "1 picture stored, 1 failed; the log lists them", "Information",
      "A conversion is running. Stop it? The target is then left as it was.", "Yes", "No", "Open", "Cancel"}},
    {"de",
     {"Bildimport f\u00FCr Vornique Reelbook", "&Quelldatei",
      "&Zieldatei (darf dieselbe sein, wird aber nicht empfohlen)",
      "Dieses Programm wandelt alle verkn\u00FCpften Bilder eines Katalogs in gespeicherte Bilder um", "St&art",
      "&Pr\u00FCfen", "&Optionen\u2026", "Umwandlung von",
      "Film Nr=2, Kennung=\"A2\", Titel=\"Lost\", Bild=\"missing.jpg\" : Datei \"%1missing.jpg\" kann nicht "
      "ge\u00F6ffnet werden. Datei oder Verzeichnis nicht gefunden",
      "Umwandlung erfolgreich abgeschlossen", "1 Bild gespeichert, 1 fehlgeschlagen; das Protokoll f\u00FChrt sie auf",
      "Information", "Eine Umwandlung l\u00E4uft. Anhalten? Das Ziel bleibt dann, wie es war.", "Ja", "Nein",
      "\u00D6ffnen", "Abbrechen"}},
    {"fr",
     {"Import d'images pour Vornique Reelbook", "Fichier &source",
      "Fichier &cible (peut \u00EAtre le m\u00EAme, mais d\u00E9conseill\u00E9)",
      "Ce programme convertit toutes les images li\u00E9es d'un catalogue en images stock\u00E9es", "D\u00E9m&arrer",
      "&V\u00E9rifier", "&Options\u2026", "Conversion de",
      "Film n\u00B0=2, \u00E9tiquette=\"A2\", titre=\"Lost\", image=\"missing.jpg\" : Impossible d'ouvrir le fichier "
      "\"%1missing.jpg\". Aucun fichier ou dossier de ce type",
      "Conversion termin\u00E9e avec succ\u00E8s",
      "1 image stock\u00E9e, 1 en \u00E9chec ; le journal les \u00E9num\u00E8re", "Information",
      "Une conversion est en cours. L'arr\u00EAter ? La cible reste alors telle qu'elle \u00E9tait.", "Oui", "Non",
      "Ouvrir", "Annuler"}},
};

// Takes a copy, so the button's own text stays as it is: "&Open" gives "Open". Each '&' goes, a
// doubled one too.
QString WithoutMnemonic(QString text) { return text.remove('&'); }

}  // namespace

// Expected is set once in initTestCase(), which Qt Test runs before the other slots; they only
// read it.
class TWindowLanguageTest : public QObject {
  Q_OBJECT

  TWindowTexts Expected;

private slots:
  void initTestCase() {
    const QString language = qEnvironmentVariable("WINDOW_LANGUAGE");
    // An unset variable gives an empty string, which is no key of the table. QVERIFY2 then
    // returns, so at() below cannot throw, and Qt Test skips the other slots.
    QVERIFY2(Texts.count(language) == 1, "WINDOW_LANGUAGE names no language of the table");
    Expected = Texts.at(language);
    // Has to come before a window is built: tr() looks a text up when it is called, so captions
    // set earlier would stay untranslated.
    window::LoadTranslations(*QCoreApplication::instance());
    support::StartAsOnFirstRun();
  }

  void Captions() {
    window::TMainForm form;
    QCOMPARE(form.windowTitle(), Expected.Title);
    QCOMPARE(form.lblSource->text(), Expected.Source);
    QCOMPARE(form.lblTarget->text(), Expected.Target);
    QCOMPARE(form.lblInfo->text(), Expected.Info);
    QCOMPARE(form.btnTarget->text(), Expected.Start);
    QCOMPARE(form.btnCheck->text(), Expected.Check);
    QCOMPARE(form.btnOptions->text(), Expected.Options);
  }

  // One picture is there and one is missing, so a single run yields both the finished box with its
  // totals (1 stored, 1 failed) and a failure line in the log.
  void RunAndFinishedBox() {
    support::TTempFolder folder;
    folder.Write("cover.jpg", {'J', 'P', 'G'});
    folder.Write("source.vrb",
                 support::Catalog41({{1, "A1", "Found", "cover.jpg", {}}, {2, "A2", "Lost", "missing.jpg", {}}}));
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(QString::fromStdString(folder / "source.vrb"));
    form.edtTarget->SetText(QString::fromStdString(folder / "target.vrb"));
    support::TBoxSeen seen;
    QStringList buttons;
    // Set up before the click, because the box is modal and its texts can be read only while it is
    // open. It is declared after the variables it captures, so it is destroyed before them.
    support::TModalBoxCloser closer([&](QMessageBox& box) {
      seen = support::Read(box);
      for (QAbstractButton* button : box.buttons()) buttons << WithoutMnemonic(button->text());
    });
    QVERIFY(support::ClickAndWait(form, form.btnTarget));
    // No target.vrb exists beforehand, so there is nothing to replace and the finished box is the
    // only one.
    QCOMPARE(closer.Seen, 1);
    QCOMPARE(seen.Title, Expected.Information);
    QCOMPARE(seen.Text, Expected.Finished);
    QCOMPARE(seen.Details, Expected.FinishedTotals);
    QCOMPARE(buttons, QStringList{"OK"});
    // Two lines: the one that begins the conversion and the failure of movie 2. The stored picture
    // of movie 1 adds none.
    const QStringList log = form.edtLog->toPlainText().split('\n');
    QCOMPARE(log.size(), 2);
    // Only the end is compared; what stands before the "]" is left open.
    QVERIFY2(log[0].endsWith("] " + Expected.Converting + " \"" + QString::fromStdString(folder / "source.vrb") + "\""),
             qPrintable(log[0]));
    // The expected text has %1 directly before missing.jpg, so the folder must end with its
    // separator, which joining an empty name supplies.
    QCOMPARE(log[1], Expected.LogLine.arg(QString::fromStdString(folder / "")));
  }

  // Asks the question directly, with no run going on; Escape must count as a no.
  void StopQuestion() {
    window::TMainForm form;
    support::TBoxSeen seen;
    QStringList buttons;
    support::TModalBoxCloser closer(
        [&](QMessageBox& box) {
          seen = support::Read(box);
          for (QAbstractButton* button : box.buttons()) buttons << WithoutMnemonic(button->text());
        },
        Qt::Key_Escape);
    QVERIFY(!window::AskStopRun(&form));
    QCOMPARE(seen.Title, Expected.Title);
    QCOMPARE(seen.Text, Expected.StopQuestion);
    // The order of the buttons depends on the platform's style, so both lists are sorted before
    // they are compared.
    buttons.sort();
    QStringList expected{Expected.Yes, Expected.No};
    expected.sort();
    QCOMPARE(buttons, expected);
  }

  void FileDialogButtons() {
    QFileDialog dialog;
    // A native dialog would have no Qt button box for findChild() to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    window::ApplyFileDialogSettings({window::TFileDialogSettings::TKind::Open, {}, {}, {}, {}}, dialog);
    // show() returns at once, where exec() would wait for an answer.
    dialog.show();
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(box);
    QStringList buttons;
    for (QAbstractButton* button : box->buttons()) buttons << WithoutMnemonic(button->text());
    buttons.sort();
    QStringList expected{Expected.Open, Expected.Cancel};
    expected.sort();
    QCOMPARE(buttons, expected);
  }
};

// Creates the QApplication before the slots run; initTestCase() needs it for the translations and
// the windows need it to exist.
QTEST_MAIN(TWindowLanguageTest)
#include "window_language_test.moc"
