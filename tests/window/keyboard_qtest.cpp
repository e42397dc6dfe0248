// The window from the keyboard: where the focus is after a run, Tab out of
// the log, Enter for Start, and the dialogs opened from their fields.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "controls/ZelCommon.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/application_identity.h"
#include "window/main_form.h"
#include "window/first_start.h"
#include "window/modal_box.h"

using window::TFileDialogSettings;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

support::TMovieFixture Movie(const std::string& picture) {
  support::TMovieFixture movie;
  movie.Number = 1;
  movie.Picture = picture;
  return movie;
}

// What the user does to start: click Start, or press Enter in a field.
enum class TStart { ClickStart, EnterInSource, EnterInTarget };

}  // namespace

Q_DECLARE_METATYPE(TStart)

class TKeyboardTest : public QObject {
  Q_OBJECT

  QWidget* Focused() const { return QApplication::focusWidget(); }

private slots:
  void initTestCase() { support::StartAsOnFirstRun(); }

  // The focus comes back to where the run was started from, and the next
  // key typed lands there, not in the log.
  void FocusAfterRun_data() {
    QTest::addColumn<TStart>("start");
    QTest::addColumn<bool>("loads");  // the source is a catalog, else the run fails
    QTest::newRow("Start clicked, converted") << TStart::ClickStart << true;
    QTest::newRow("Start clicked, failed") << TStart::ClickStart << false;
    QTest::newRow("Enter in source, converted") << TStart::EnterInSource << true;
    QTest::newRow("Enter in target, converted") << TStart::EnterInTarget << true;
    QTest::newRow("Enter in target, failed") << TStart::EnterInTarget << false;
  }
  void FocusAfterRun() {
    QFETCH(TStart, start);
    QFETCH(bool, loads);
    support::TTempFolder folder;
    folder.Write("source.vrb", support::Catalog41({Movie("missing.jpg")}));
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtSource->SetText(Q(folder / (loads ? "source.vrb" : "none.vrb")));
    form.edtTarget->SetText(Q(folder / "target.vrb"));

    support::TBoxSeen seen;
    support::TModalBoxCloser closer([&](QMessageBox& box) { seen = support::Read(box); });
    QWidget* expected = nullptr;
    switch (start) {
      case TStart::ClickStart:
        QTest::mouseClick(form.btnTarget, Qt::LeftButton);
        expected = form.btnTarget;
        break;
      case TStart::EnterInSource:
      case TStart::EnterInTarget:
        expected = (start == TStart::EnterInSource ? form.edtSource : form.edtTarget)->InnerEdit();
        expected->setFocus();
        QTest::keyClick(expected, Qt::Key_Return);
        break;
    }
    QCOMPARE(closer.Seen, 1);
    QCOMPARE(seen.Text.startsWith("Conversion finished successfully"), loads);
    QCOMPARE(form.focusWidget(), expected);
    // The offscreen platform has no window manager to hand activation back.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(Focused(), expected);
    const QString log = form.edtLog->toPlainText();
    QTest::keyClicks(Focused(), "x");
    QCOMPARE(form.edtLog->toPlainText(), log);
  }

  // Enter does nothing while Start is disabled.
  void EnterNeedsStartEnabled() {
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.btnTarget->setEnabled(false);
    form.edtSource->SetText("/no/such/source.vrb");
    support::TModalBoxCloser closer([](QMessageBox&) {});
    QTest::keyClick(form.edtSource->InnerEdit(), Qt::Key_Return);
    QCOMPARE(closer.Seen, 0);
  }

  // The log takes no tabs: Tab goes on to the source field, Shift+Tab back to Start.
  void TabLeavesTheLog() {
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtLog->setFocus();
    QTest::keyClick(form.edtLog, Qt::Key_Tab);
    QCOMPARE(Focused(), form.edtSource->InnerEdit());
    form.edtLog->setFocus();
    QTest::keyClick(form.edtLog, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), form.btnTarget);
    QVERIFY(form.edtLog->toPlainText().isEmpty());
  }

  // As a combo box opens its list: Alt+Down or F4 in the field opens its dialog.
  void KeysOpenTheDialog_data() {
    QTest::addColumn<bool>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    for (const bool target : {false, true}) {
      const char* field = target ? "target" : "source";
      QTest::addRow("%s: Alt+Down", field) << target << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
      QTest::addRow("%s: F4", field) << target << int(Qt::Key_F4) << int(Qt::NoModifier) << true;
      QTest::addRow("%s: Down", field) << target << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
      QTest::addRow("%s: Alt+F4", field) << target << int(Qt::Key_F4) << int(Qt::AltModifier) << false;
    }
  }
  void KeysOpenTheDialog() {
    QFETCH(bool, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QList<TFileDialogSettings::TKind> shown;
    form.ExecuteDialog = [&](const TFileDialogSettings& settings) -> std::optional<QString> {
      shown << settings.Kind;
      return "/films/chosen.vrb";
    };
    zel::TZelButtonEdit* field = target ? form.edtTarget : form.edtSource;
    field->InnerEdit()->setFocus();
    QTest::keyClick(field->InnerEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!opens) {
      QVERIFY(shown.isEmpty());
      QVERIFY(field->Text().isEmpty());
      return;
    }
    QCOMPARE(shown, QList({target ? TFileDialogSettings::TKind::Save : TFileDialogSettings::TKind::Open}));
    QCOMPARE(field->Text(), QString("/films/chosen.vrb"));
  }
};

QTEST_MAIN(TKeyboardTest)
#include "keyboard_qtest.moc"
