// The window from the keyboard: where the focus is after a run, Tab out of
// the log, Enter for Start and on any focused button, Alt with a caption's
// letter, Ctrl+Q and Ctrl+W, and the dialogs opened from their fields. The
// log takes no typing and is saved as UTF-8.

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cerrno>

#include "controls/ZelCommon.h"
#include "conversion/totals_text.h"
#include "runtime/exceptions.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/application_identity.h"
#include "window/first_start.h"
#include "window/form_run.h"
#include "window/main_form.h"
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

// A check's totals for the one movie whose picture is missing.
conversion::TConversionTotals OneFailed() {
  conversion::TConversionTotals totals;
  totals.Movies = totals.LinkedPictures = totals.Failed = 1;
  return totals;
}

// What the user does to start: click Start, or press Enter in a field.
enum class TStart { ClickStart, EnterInSource, EnterInTarget };

// What a key did: the focus went to a field, or a button was pressed.
enum class TEffect { FocusSource, FocusTarget, Start, Check, Options };

}  // namespace

Q_DECLARE_METATYPE(TStart)
Q_DECLARE_METATYPE(TEffect)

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
    QVERIFY(support::WaitForRunEnd(form));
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

  // The log takes no tabs: Tab goes on to Check and Options, then round to
  // the source field; Shift+Tab back to Start.
  void TabLeavesTheLog() {
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtLog->setFocus();
    for (QWidget* next : {static_cast<QWidget*>(form.btnCheck), static_cast<QWidget*>(form.btnOptions),
                          static_cast<QWidget*>(form.edtSource->InnerEdit())}) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      QCOMPARE(Focused(), next);
    }
    form.edtLog->setFocus();
    QTest::keyClick(form.edtLog, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), form.btnTarget);
    QVERIFY(form.edtLog->toPlainText().isEmpty());
  }

  // Alt and the underlined letter; Enter on a focused button presses it, as Space does.
  void KeysPressButtons_data() {
    QTest::addColumn<QString>("button");  // "" for Alt with `letter`
    QTest::addColumn<int>("letter");
    QTest::addColumn<TEffect>("effect");
    QTest::newRow("Alt+S") << "" << int(Qt::Key_S) << TEffect::FocusSource;
    QTest::newRow("Alt+T") << "" << int(Qt::Key_T) << TEffect::FocusTarget;
    QTest::newRow("Alt+A") << "" << int(Qt::Key_A) << TEffect::Start;
    QTest::newRow("Alt+C") << "" << int(Qt::Key_C) << TEffect::Check;
    QTest::newRow("Alt+O") << "" << int(Qt::Key_O) << TEffect::Options;
    QTest::newRow("Enter on Start") << "btnTarget" << 0 << TEffect::Start;
    QTest::newRow("Enter on Check") << "btnCheck" << 0 << TEffect::Check;
    QTest::newRow("Enter on Options") << "btnOptions" << 0 << TEffect::Options;
  }
  void KeysPressButtons() {
    QFETCH(QString, button);
    QFETCH(int, letter);
    QFETCH(TEffect, effect);
    support::TTempFolder folder;
    folder.Write("source.vrb", support::Catalog41({Movie("missing.jpg")}));
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtSource->SetText(Q(folder / "source.vrb"));
    form.edtTarget->SetText(Q(folder / "none/target.vrb"));
    QStringList dialogs;
    form.ExecuteOptions = [&](conversion::TCatalogOptions&) {
      dialogs << "options";
      return false;
    };
    QStringList boxes;
    support::TModalBoxCloser closer([&](QMessageBox& box) { boxes << box.text(); });
    form.edtLog->setFocus();
    if (button.isEmpty()) {
      QTest::keyClick(Focused(), Qt::Key(letter), Qt::AltModifier);
    } else {
      auto* pressed = form.findChild<QPushButton*>(button);
      pressed->setFocus();
      QTest::keyClick(pressed, Qt::Key_Return);
    }
    // A button's shortcut presses it a moment later, as a click would look.
    if (effect != TEffect::FocusSource && effect != TEffect::FocusTarget)
      QTRY_VERIFY(!boxes.isEmpty() || !dialogs.isEmpty() || !form.edtLog->toPlainText().isEmpty());
    QVERIFY(support::WaitForRunEnd(form));
    const QStringList log = form.edtLog->toPlainText().split('\n', Qt::SkipEmptyParts);
    switch (effect) {
      case TEffect::FocusSource:
      case TEffect::FocusTarget:
        QCOMPARE(Focused(), (effect == TEffect::FocusSource ? form.edtSource : form.edtTarget)->InnerEdit());
        QVERIFY(boxes.isEmpty() && log.isEmpty());
        break;
      case TEffect::Start:
        // A target in a missing folder: refused at once, before any run.
        QCOMPARE(
            boxes,
            QStringList{Q(rt::EFCreateError(folder / "none/target.vrb", rt::SystemErrorText(ENOENT)).Message + ".")});
        QVERIFY(log.isEmpty());
        break;
      case TEffect::Check:
        QVERIFY(boxes.isEmpty());
        QCOMPARE(log.size(), 3);
        QVERIFY(log[0].endsWith("] Checking \"" + Q(folder / "source.vrb") + "\""));
        QVERIFY(log[1].startsWith("Movie num=1, "));
        QCOMPARE(log[2], Q(conversion::CheckTotalsText(OneFailed())));
        break;
      case TEffect::Options: QCOMPARE(dialogs, QStringList{"options"}); break;
    }
    QVERIFY(effect == TEffect::Options || dialogs.isEmpty());
  }

  // Ctrl+Q and Ctrl+W close the window; during a run they ask first (stop_run_qtest).
  void QuitKeys_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W);
  }
  void QuitKeys() {
    QFETCH(int, key);
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtSource->InnerEdit()->setFocus();
    QTest::keyClick(Focused(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(!form.isVisible());
  }

  // The folder buttons say what they are for, to the eye and to a screen reader.
  void FolderButtonsAreNamed() {
    window::TMainForm form;
    QCOMPARE(form.edtSource->InnerButton()->toolTip(), QString("Choose the source catalog (Alt+Down)"));
    QCOMPARE(form.edtSource->InnerButton()->accessibleName(), QString("Choose the source catalog (Alt+Down)"));
    QCOMPARE(form.edtTarget->InnerButton()->toolTip(), QString("Choose the target file (Alt+Down)"));
    QCOMPARE(form.edtTarget->InnerButton()->accessibleName(), QString("Choose the target file (Alt+Down)"));
    QCOMPARE(form.edtSource->InnerEdit()->accessibleName(), QString("Source file"));
    QCOMPARE(form.edtLog->accessibleName(), QString("Log"));
    QCOMPARE(form.edtTarget->InnerEdit()->accessibleName(),
             QString("Target file (can be the same, but not recommended)"));
  }

  // The log takes no typing, and is saved, with Ctrl+S or its context menu,
  // as UTF-8 with a line feed after every line.
  void LogIsReadOnlyAndSaved_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Ctrl+S") << false;
    QTest::newRow("context menu") << true;
  }
  void LogIsReadOnlyAndSaved() {
    QFETCH(bool, fromMenu);
    support::TTempFolder folder;
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString text = QString::fromUtf8("Movie num=1, title=\"Am\u00E9lie \u0416\" : gone\nsecond line");
    form.edtLog->setPlainText(text);
    form.edtLog->setFocus();
    QTest::keyClicks(form.edtLog, "typed");
    QTest::keyClick(form.edtLog, Qt::Key_Backspace);
    QCOMPARE(form.edtLog->toPlainText(), text);

    const QString saved = Q(folder / "log.txt");
    QList<window::TFileDialogSettings::TKind> shown;
    form.ExecuteDialog = [&](const TFileDialogSettings& settings) -> std::optional<QString> {
      shown << settings.Kind;
      return saved;
    };
    if (fromMenu) {
      QString entry;
      QTimer poll;
      poll.setInterval(10);
      connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        for (QAction* action : menu->actions())
          if (action->text().startsWith("Save log")) {
            entry = action->text() + " " + action->shortcut().toString();
            menu->close();
            action->trigger();
          }
      });
      poll.start();
      emit form.edtLog->customContextMenuRequested(QPoint(5, 5));
      QCOMPARE(entry, QString::fromUtf8("Save log\u2026 Ctrl+S"));
    } else {
      QTest::keyClick(form.edtLog, Qt::Key_S, Qt::ControlModifier);
    }
    QCOMPARE(shown, QList{window::TFileDialogSettings::TKind::Save});
    const std::vector<std::uint8_t> bytes = support::ReadFile(saved.toStdString());
    const std::string expected = "Movie num=1, title=\"Am\xC3\xA9lie \xD0\x96\" : gone\nsecond line\n";
    QCOMPARE(std::string(bytes.begin(), bytes.end()), expected);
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
