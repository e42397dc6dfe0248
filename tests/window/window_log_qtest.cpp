// The window's log shows a catalog's texts decoded from the code page of
// the locale's language, and reports the custom values the load emptied.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <cerrno>
#include <cstdlib>

#include "controls/ZelCommon.h"
#include "runtime/exceptions.h"
#include "runtime/locale_settings.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/application_identity.h"
#include "window/form_run.h"
#include "window/main_form.h"
#include "window/modal_box.h"

class TWindowLogTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    window::InitApplicationIdentity();
    zel::InitThemesActive();
    // Whatever locale the tests are started in, values follow C's conventions.
    rt::UseFormatSettings(rt::FormatSettingsOfLocale("C"));
  }

  void DecodesCatalogTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("Western") << "de_DE.UTF-8" << QString::fromUtf8("\u00C6 \u00E9");
    QTest::newRow("C") << "C" << QString::fromUtf8("\u00C6 \u00E9");
    QTest::newRow("Cyrillic") << "ru_RU.UTF-8" << QString::fromUtf8("\u0416 \u0439");
    QTest::newRow("Greek") << "el_GR.UTF-8" << QString::fromUtf8("\u0396 \u03B9");
  }
  void DecodesCatalogTexts() {
    QFETCH(QString, locale);
    QFETCH(QString, title);
    support::TTempFolder folder;
    folder.Write("source.vrb", support::Catalog41({{1, "L", "\xC6 \xE9", "gone.jpg", {}, {"24.12.2020"}}},
                                                  {{"Bought", "ftDate", ""}}));
    // Only the code page follows the variable: the values' conventions are
    // the process's, read when the application started.
    qputenv("LC_ALL", locale.toUtf8());
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(QString::fromStdString(folder / "source.vrb"));
    form.edtTarget->SetText(QString::fromStdString(folder / "target.vrb"));
    support::TModalBoxCloser closer([](QMessageBox&) {}, Qt::Key_Return);
    QVERIFY(support::ClickAndWait(form, form.btnTarget));
    QCOMPARE(closer.Seen, 1);

    const QString cannotOpen =
        QString::fromStdString(rt::EFOpenError(folder / "gone.jpg", rt::SystemErrorText(ENOENT)).Message);
    QCOMPARE(support::RunLines(form.edtLog->toPlainText()).join('\n'),
             "Movie num=1, label=\"L\", title=\"" + title + "\", picture=\"gone.jpg\" : " + cannotOpen +
                 "\nCustom field \"Bought\" (date): 1 value could not be read in this locale and was emptied "
                 "(first in movie num=1: \"24.12.2020\")");
  }
};

QTEST_MAIN(TWindowLogTest)
#include "window_log_qtest.moc"
