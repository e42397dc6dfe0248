// The two browse buttons: what the dialog is asked to show, and what the
// field holds afterwards. The dialog itself is replaced by a script.

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <optional>
#include <stdexcept>

#include "controls/ZelCommon.h"
#include "runtime/exceptions.h"
#include "window/application_identity.h"
#include "window/first_start.h"
#include "window/main_form.h"
#include "window/modal_box.h"
#include "window/save_target_check.h"

using window::TFileDialogSettings;
using Kind = TFileDialogSettings::TKind;

// Qt's meta-type system has to know the type before FailureShowsErrorBox_data can use it as a
// column. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(std::function<void()>)

class TBrowseTest : public QObject {
  Q_OBJECT

  QTemporaryDir Folder;  // an existing folder, path without a trailing '/'

private slots:
  // Qt Test calls this once before the first test; a failed QVERIFY here keeps the tests from
  // running without their folder.
  void initTestCase() {
    support::StartAsOnFirstRun();
    QVERIFY(Folder.isValid());
    // The existing folder behind the "@/last" rows and RemembersTheFolderChosen. It stays for the
    // whole run, since Folder lives as long as the test object.
    QVERIFY(QDir(Folder.path()).mkdir("last"));
  }
  // Every test starts as on a first run of the program.
  void init() { support::ClearSettings(); }

  void Browse_data() {
    QTest::addColumn<bool>("target");   // the target field, else the source field
    QTest::addColumn<QString>("text");  // field text before; "@" stands for the existing folder
    QTest::addColumn<QString>("last");  // the folder this dialog was last confirmed in, "" for none
    // Ends in '/' when it is taken from the field's text, has none when it is the remembered
    // folder, and is empty when neither folder exists.
    QTest::addColumn<QString>("initialDir");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("chosen");  // empty: the user cancels
    // Equal to "chosen" when the dialog is confirmed, and to "text", character for character, when
    // it is cancelled.
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("empty source, cancelled") << false << ""
                                             << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "";
    // The folder alone has to exist: nobody makes old.vrb, yet the dialog opens in its folder and
    // is offered its name.
    QTest::newRow("source in existing folder, file missing") << false << "@/old.vrb"
                                                             << ""
                                                             << "@/"
                                                             << "old.vrb"
                                                             << "@/new.vrb"
                                                             << "@/new.vrb";
    // A missing folder is dropped, but the name after it is still offered.
    QTest::newRow("source in missing folder") << false << "/no/such/folder/cat.vrb"
                                              << ""
                                              << ""
                                              << "cat.vrb"
                                              << "@/cat.vrb"
                                              << "@/cat.vrb";
    // A backslash separates folder and name too, so "cat.vrb" is split off. Cancelling must leave
    // the text with its backslashes, not a converted form of it.
    QTest::newRow("source with Windows delimiters") << false << "C:\\Movies\\cat.vrb"
                                                    << ""
                                                    << ""
                                                    << "cat.vrb"
                                                    << ""
                                                    << "C:\\Movies\\cat.vrb";
    // Without a folder part the initial folder stays empty; the working folder is not put in its
    // place.
    QTest::newRow("bare source name") << false << "cat.vrb"
                                      << ""
                                      << ""
                                      << "cat.vrb"
                                      << ""
                                      << "cat.vrb";
    // The text ends in a delimiter, so all of it is the folder and no name is left.
    QTest::newRow("source folder only") << false << "@/"
                                        << ""
                                        << "@/"
                                        << ""
                                        << "@/a.vrb"
                                        << "@/a.vrb";
    // The counterpart without a final delimiter: "out" is the file name, even with no extension.
    QTest::newRow("target in existing folder") << true << "@/out"
                                               << ""
                                               << "@/"
                                               << "out"
                                               << "@/out.vrb"
                                               << "@/out.vrb";
    QTest::newRow("target cancelled keeps text") << true << "@/out.vrb"
                                                 << ""
                                                 << "@/"
                                                 << "out.vrb"
                                                 << ""
                                                 << "@/out.vrb";
    // Where the field says nothing usable, the dialog opens where it was last confirmed.
    QTest::newRow("empty source, last folder") << false << ""
                                               << "@/last"
                                               << "@/last"
                                               << ""
                                               << ""
                                               << "";
    // The two parts come from different places here: the folder from the last confirmed one, the
    // name from the field.
    QTest::newRow("source in missing folder, last folder") << false << "/no/such/folder/cat.vrb"
                                                           << "@/last"
                                                           << "@/last"
                                                           << "cat.vrb"
                                                           << ""
                                                           << "/no/such/folder/cat.vrb";
    // Both folders exist, so this row shows which one goes first.
    QTest::newRow("field's folder before the last one") << false << "@/old.vrb"
                                                        << "@/last"
                                                        << "@/"
                                                        << "old.vrb"
                                                        << ""
                                                        << "@/old.vrb";
    // A remembered folder is checked for existence like the field's own, and dropped when it is
    // gone.
    QTest::newRow("last folder gone") << true << ""
                                      << "/no/such/last"
                                      << ""
                                      << ""
                                      << ""
                                      << "";
    QTest::newRow("empty target, last folder") << true << ""
                                               << "@/last"
                                               << "@/last"
                                               << ""
                                               << ""
                                               << "";
  }
  // Runs one row: stores the remembered folder, fills the fields, clicks the button while a script
  // stands in for the dialog, then compares what the script was asked with what the field holds.
  void Browse() {
    QFETCH(bool, target);
    QFETCH(QString, text);
    QFETCH(QString, last);
    QFETCH(QString, initialDir);
    QFETCH(QString, fileName);
    QFETCH(QString, chosen);
    QFETCH(QString, textAfter);
    // Takes its argument by value because QString::replace changes the string in place. With the
    // folder /tmp/x, "@/old.vrb" becomes "/tmp/x/old.vrb"; an empty text stays empty.
    const auto here = [this](QString s) { return s.replace("@", Folder.path()); };
    {
      // Stored before the form is made, as an earlier run would have left it; the block ends this
      // object first.
      window::TFormSettings settings;
      // Just the tested dialog's folder is set, so a form that looked up the other one would fail
      // the "last folder" rows.
      if (target)
        settings.SetSaveFolder(here(last));
      else
        settings.SetOpenFolder(here(last));
    }

    window::TMainForm form;
    form.show();
    zel::TZelButtonEdit* field = target ? form.edtTarget : form.edtSource;
    zel::TZelButtonEdit* other = target ? form.edtSource : form.edtTarget;
    field->SetText(here(text));
    // A marker that shows a click writing into the wrong field.
    other->SetText("untouched");

    int shown = 0;
    TFileDialogSettings asked;
    // The return type is spelled out because the two returns, std::nullopt and a QString, have
    // different types.
    form.ExecuteDialog = [&](const TFileDialogSettings& settings) -> std::optional<QString> {
      ++shown;
      // Copied for checking after the click: QCOMPARE leaves its function with a plain return,
      // which a lambda returning a value does not allow.
      asked = settings;
      if (chosen.isEmpty()) return std::nullopt;
      return here(chosen);
    };
    QTest::mouseClick(field->InnerButton(), Qt::LeftButton);

    // The script runs inside the click, so the count is final here. It comes first because the
    // checks on "asked" mean nothing if no dialog was requested.
    QCOMPARE(shown, 1);
    QCOMPARE(asked.Kind, target ? Kind::Save : Kind::Open);
    // Saving offers catalogs alone, opening offers all files as well. The parentheses around the
    // two-entry list keep the preprocessor from taking its comma as one between macro arguments.
    QCOMPARE(asked.Filters, target ? QStringList{"Reelbook catalogs (*.vrb)"}
                                   : QStringList({"Reelbook catalogs (*.vrb)", "All files (*)"}));
    QCOMPARE(asked.DefaultSuffix, QString(target ? "vrb" : ""));
    // A null and an empty QString compare equal, so "" in a row matches either.
    QCOMPARE(asked.InitialDir, here(initialDir));
    QCOMPARE(asked.FileName, fileName);
    QCOMPARE(field->Text(), here(textAfter));
    QCOMPARE(other->Text(), QString("untouched"));
  }

  // The dialog remembers its folder between clicks: a field whose folder has
  // gone must clear it, not leave the one from the click before.
  void SecondClickClearsTheInitialFolder_data() {
    QTest::addColumn<bool>("target");
    QTest::newRow("source") << false;
    QTest::newRow("target") << true;
  }
  // Both clicks go to one form, since the point is what its dialog settings carry over. Settings
  // were cleared before the test, so no remembered folder can stand in for the missing one.
  void SecondClickClearsTheInitialFolder() {
    QFETCH(bool, target);
    window::TMainForm form;
    form.show();
    zel::TZelButtonEdit* field = target ? form.edtTarget : form.edtSource;
    QStringList initialDirs;
    form.ExecuteDialog = [&](const TFileDialogSettings& settings) -> std::optional<QString> {
      initialDirs << settings.InitialDir;
      // Cancelled, so that neither the field nor the remembered folder changes between the clicks.
      return std::nullopt;
    };
    field->SetText(Folder.path() + "/cat.vrb");
    QTest::mouseClick(field->InnerButton(), Qt::LeftButton);
    field->SetText("/no/such/folder/cat.vrb");
    QTest::mouseClick(field->InnerButton(), Qt::LeftButton);
    // The first click gives the existing folder with its '/', the second an empty one; the list's
    // length also shows that each click asked once.
    QCOMPARE(initialDirs, QStringList({Folder.path() + "/", QString()}));
    // The form's own settings object must be cleared as well, not just the copy handed to the
    // script.
    QCOMPARE((target ? form.SaveDialog1 : form.OpenDialog1).InitialDir, QString());
  }

  // The folder a dialog was confirmed in is where it opens next time, also
  // in a window of a later run of the program; cancelling keeps nothing.
  void RemembersTheFolderChosen_data() {
    QTest::addColumn<bool>("target");
    QTest::newRow("open dialog") << false;
    QTest::newRow("save dialog") << true;
  }
  void RemembersTheFolderChosen() {
    QFETCH(bool, target);
    // The file itself is not made; its folder is what gets remembered.
    const QString chosen = Folder.path() + "/last/picked.vrb";
    QStringList initialDirs;
    const auto browse = [&](std::optional<QString> answer) {
      // A new form for each call, gone when the call returns, so the folder can reach the next one
      // through the stored settings alone.
      window::TMainForm form;
      form.show();
      form.ExecuteDialog = [&](const TFileDialogSettings& settings) {
        initialDirs << settings.InitialDir;
        return answer;
      };
      QTest::mouseClick((target ? form.edtTarget : form.edtSource)->InnerButton(), Qt::LeftButton);
    };
    // The cancel before the choice shows that cancelling stores nothing, the one after it that
    // cancelling does not erase what was stored.
    browse(std::nullopt);
    browse(chosen);
    browse(std::nullopt);
    browse(std::nullopt);
    // Each entry is what a call saw before its own answer. The second call still sees "" although
    // it confirms, and the third is the first to see the folder.
    QCOMPARE(initialDirs, QStringList({"", "", Folder.path() + "/last", Folder.path() + "/last"}));
    // The other dialog keeps its own folder.
    window::TFormSettings settings;
    // Reads the folder of the dialog that was not used: the open folder when the save dialog was
    // tested, and the other way round.
    QCOMPARE(target ? settings.OpenFolder() : settings.SaveFolder(), QString());
  }

  // The save dialog's own checks, made before it closes.
  void SaveTargetRefusal_data() {
    QTest::addColumn<QString>("path");     // "@" stands for the existing folder
    QTest::addColumn<QString>("refusal");  // "" when the name is taken
    QTest::newRow("new file in an existing folder") << "@/new.vrb"
                                                    << "";
    QTest::newRow("writable file") << "@/writable.vrb"
                                   << "";
    // The refusal names the whole path here, whereas a missing folder is reported without the file
    // name.
    QTest::newRow("read-only file") << "@/readonly.vrb"
                                    << "The file \"@/readonly.vrb\" is read-only.";
    QTest::newRow("missing folder") << "@/gone/new.vrb"
                                    << "The folder \"@/gone\" does not exist.";
    // The parent path exists but is a file, and it is refused with the same text as a missing
    // folder.
    QTest::newRow("a file as the folder") << "@/writable.vrb/new.vrb"
                                          << "The folder \"@/writable.vrb\" does not exist.";
  }
  // Makes the two files the rows speak of, whichever row runs first, and asks for the refusal
  // directly, without a dialog.
  void SaveTargetRefusal() {
    QFETCH(QString, path);
    QFETCH(QString, refusal);
    const auto here = [this](QString s) { return s.replace("@", Folder.path()); };
    for (const char* name : {"writable.vrb", "readonly.vrb"}) {
      // Made by an earlier row: read-only, it opens for writing only to root.
      if (QFile::exists(Folder.filePath(name))) continue;
      // Local to the loop, so that each empty file is closed before permissions are set below.
      QFile file(Folder.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Repeated for each row, as the file may have just been made with write permission. The mode
    // is 0440.
    QVERIFY(QFile::setPermissions(Folder.filePath("readonly.vrb"), QFile::ReadOwner | QFile::ReadGroup));
    // The namespace is needed: inside the class the bare name means this test slot.
    const std::optional<QString> refused = window::SaveTargetRefusal(here(path));
    // No refusal becomes "", as the rows write it; "@" is replaced in the expected message too.
    QCOMPARE(refused.value_or(QString()), here(refusal));
  }

  // The real save dialog, confirmed on a refused name, says why and opens
  // again; a good name then closes it.
  void SaveDialogOpensAgainOnARefusedName_data() {
    QTest::addColumn<QString>("refused");  // in the test's folder
    QTest::addColumn<QString>("why");
    QTest::newRow("missing folder") << "gone/new.vrb"
                                    << "The folder \"@/gone\" does not exist.";
    QTest::newRow("read-only file") << "readonly.vrb"
                                    << "The file \"@/readonly.vrb\" is read-only.";
  }
  // Plays a user against the real dialog: a timer types a refused name, closes the warning, then
  // types a good name. The dialog must return the second name after exactly one warning.
  void SaveDialogOpensAgainOnARefusedName() {
    QFETCH(QString, refused);
    QFETCH(QString, why);
    const auto here = [this](QString s) { return s.replace("@", Folder.path()); };
    // Made by an earlier row: read-only, it opens for writing only to root.
    if (!QFile::exists(Folder.filePath("readonly.vrb"))) {
      QFile file(Folder.filePath("readonly.vrb"));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(Folder.filePath("readonly.vrb"), QFile::ReadOwner | QFile::ReadGroup));
    TFileDialogSettings settings;
    settings.Kind = Kind::Save;
    settings.Filters = QStringList{"Reelbook catalogs (*.vrb)"};
    settings.DefaultSuffix = "vrb";
    // An existing folder; the refused names are typed as full paths, so they do not depend on it.
    settings.InitialDir = Folder.path();

    // Taken from the front, one for each time the dialog waits for a name; once the list is empty
    // the timer leaves the dialog alone.
    QStringList typed{Folder.filePath(refused), Folder.filePath("good.vrb")};
    QStringList warnings;
    // ExecuteFileDialog does not return until the dialog closes, so the input has to come from a
    // timer that fires in the dialog's event loop. Declared after the lists its slot uses, the
    // timer is destroyed before them.
    QTimer user;
    user.setInterval(10);
    connect(&user, &QTimer::timeout, [&] {
      // With a box open over the dialog this is the box, so each tick deals with the window that
      // takes input at that moment.
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // A Yes button tells the overwrite question from a warning; the question is answered but
        // not counted.
        if (QAbstractButton* replace = box->button(QMessageBox::Yes)) {
          replace->click();  // the dialog's own question before it overwrites
          return;
        }
        // Read before the click below closes the box.
        warnings << box->text();
        box->button(QMessageBox::Ok)->click();
      } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !typed.isEmpty()) {
        // The object name of the line edit in Qt's own file dialog; a native dialog has no such
        // child.
        QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        name->setText(typed.takeFirst());
        // Pressed once this slot has returned: a timer does not fire again
        // while its slot runs, and the dialog may open a box of its own.
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
      }
    });
    // Has to run before the blocking call below, or nobody would answer the dialog.
    user.start();
    const std::optional<QString> chosen = window::ExecuteFileDialog(settings, nullptr);
    // One warning for the refused name and none for the good one, with the folder put in for "@".
    QCOMPARE(warnings, QStringList{here(why)});
    QCOMPARE(chosen.value_or(QString()), Folder.filePath("good.vrb"));
  }

  // A failure inside a handler ends in the error box, whatever was thrown;
  // the window goes on.
  void FailureShowsErrorBox_data() {
    // Each row brings its own callable that throws. The lambdas have different types, so the rows
    // wrap them in the column's exact type.
    QTest::addColumn<std::function<void()>>("fail");
    QTest::addColumn<QString>("text");
    // The thrown message has no full stop; the box is expected to add one.
    QTest::newRow("rt::Exception") << std::function<void()>([] { throw rt::Exception("Dialog failed"); })
                                   << "Dialog failed.";
    QTest::newRow("std::exception") << std::function<void()>([] { throw std::runtime_error("Dialog broke"); })
                                    << "Dialog broke.";
    // An int carries no message, so a fixed text is shown instead.
    QTest::newRow("no exception class") << std::function<void()>([] { throw 42; }) << "Unknown failure.";
  }
  // Throws out of the dialog script during a click, checks the box that comes up, then clicks
  // again on the same form to show that it still works.
  void FailureShowsErrorBox() {
    QFETCH(std::function<void()>, fail);
    QFETCH(QString, text);
    window::TMainForm form;
    form.show();
    // A failed dialog must leave this text alone, as a cancelled one does.
    form.edtSource->SetText("kept");
    form.ExecuteDialog = [&](const TFileDialogSettings&) -> std::optional<QString> {
      // Throws in each row; the return after it is there for the lambda's type.
      fail();
      return std::nullopt;
    };
    support::TBoxSeen seen;
    // In place before the click, because the box has come and gone by the time mouseClick returns.
    // The box's contents are copied into "seen", as the box itself may not outlive the click.
    support::TModalBoxCloser closer([&](QMessageBox& box) { seen = support::Read(box); });
    QTest::mouseClick(form.edtSource->InnerButton(), Qt::LeftButton);
    QCOMPARE(closer.Seen, 1);
    QCOMPARE(seen.Text, text);
    QCOMPARE(seen.Title, QString("Images import for Vornique Reelbook"));
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(form.edtSource->Text(), QString("kept"));

    // A script that succeeds, given to the same form after the failure: its answer must reach the
    // field.
    form.ExecuteDialog = [](const TFileDialogSettings&) -> std::optional<QString> { return "/tmp/chosen.vrb"; };
    QTest::mouseClick(form.edtSource->InnerButton(), Qt::LeftButton);
    QCOMPARE(form.edtSource->Text(), QString("/tmp/chosen.vrb"));
  }

  // The real dialog gets what the settings promise.
  void DialogSettings_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("OpenDialog1") << false;
    QTest::newRow("SaveDialog1") << true;
  }
  // Starts from the settings the form itself holds, so it checks both their values and how they
  // are carried over to a QFileDialog, which is not shown.
  void DialogSettings() {
    QFETCH(bool, save);
    window::TMainForm form;
    TFileDialogSettings settings = save ? form.SaveDialog1 : form.OpenDialog1;
    settings.InitialDir = Folder.path();
    QFileDialog dialog;
    window::ApplyFileDialogSettings(settings, dialog);
    QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A source has to exist already, while a target may be a new name.
    QCOMPARE(dialog.fileMode(), save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QCOMPARE(dialog.nameFilters(), settings.Filters);
    QCOMPARE(dialog.defaultSuffix(), QString(save ? "vrb" : ""));
    // The dialog asks before overwriting, so this option must stay off; the timer in
    // SaveDialogOpensAgainOnARefusedName answers that question.
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(!dialog.testOption(QFileDialog::ReadOnly));
    // Both sides go through QDir, so a difference in spelling, such as a final '/', does not
    // count.
    QCOMPARE(dialog.directory().absolutePath(), QDir(Folder.path()).absolutePath());
  }
};

// Supplies main with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TBrowseTest)
#include "browse_qtest.moc"
