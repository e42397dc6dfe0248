// The two browse buttons: what the dialog is asked to show, and what the
// field holds afterwards. The dialog itself is replaced by a script.

#include <QFileDialog>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <optional>
#include <stdexcept>

#include "controls/ZelCommon.h"
#include "runtime/exceptions.h"
#include "tool/application_identity.h"
#include "tool/main_form.h"
#include "tool/modal_box.h"

using tool::TFileDialogSettings;
using Kind = TFileDialogSettings::TKind;

// Tests the main form with its ExecuteDialog callback replaced by a lambda, so a click on a
// field's inner button runs the form's own handler without a file dialog opening. The lambda notes
// the settings it is handed, then returns a path, returns nullopt for a cancel, or throws; the
// tests compare those notes and the field texts once the click returns. Each test function builds
// its own form, while the temporary folder is shared. The last test applies the form's settings to
// a real QFileDialog, which is never shown.
Q_DECLARE_METATYPE(std::function<void()>)

class TBrowseTest : public QObject {
  Q_OBJECT

  QTemporaryDir Folder;  // an existing folder, path without a trailing '/'

private slots:
  // Qt Test runs this once before the other slots; if the check of the folder fails, none of the
  // tests run.
  void initTestCase() {
    tool::InitApplicationIdentity();
    zel::InitThemesActive();
    QVERIFY(Folder.isValid());
  }

  void Browse_data() {
    QTest::addColumn<bool>("target");       // the target field, else the source field
    QTest::addColumn<QString>("text");      // field text before; "@" stands for the existing folder
    QTest::addColumn<QString>("initialDir");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("chosen");    // empty: the user cancels
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("empty source, cancelled") << false << "" << "" << "" << "" << "";
    QTest::newRow("source in existing folder, file missing")
        << false << "@/old.vrb" << "@/" << "old.vrb" << "@/new.vrb" << "@/new.vrb";
    // A missing folder empties only the initial folder; the file name is still offered.
    QTest::newRow("source in missing folder")
        << false << "/no/such/folder/cat.vrb" << "" << "cat.vrb" << "@/cat.vrb" << "@/cat.vrb";
    // Backslashes split the path too: the file name is cat.vrb, not the whole text. The cancel
    // must leave the text as typed, backslashes included.
    QTest::newRow("source with Windows delimiters")
        << false << "C:\\Movies\\cat.vrb" << "" << "cat.vrb" << "" << "C:\\Movies\\cat.vrb";
    QTest::newRow("bare source name") << false << "cat.vrb" << "" << "cat.vrb" << "" << "cat.vrb";
    // The text ends in a delimiter, so all of it is folder and the file name is empty.
    QTest::newRow("source folder only") << false << "@/" << "@/" << "" << "@/a.vrb" << "@/a.vrb";
    QTest::newRow("target in existing folder")
        << true << "@/out" << "@/" << "out" << "@/out.vrb" << "@/out.vrb";
    QTest::newRow("target cancelled keeps text") << true << "@/out.vrb" << "@/" << "out.vrb" << "" << "@/out.vrb";
  }
  void Browse() {
    QFETCH(bool, target);
    QFETCH(QString, text);
    QFETCH(QString, initialDir);
    QFETCH(QString, fileName);
    QFETCH(QString, chosen);
    QFETCH(QString, textAfter);
    // Takes its argument by value because replace() changes the string in place. With the folder
    // /tmp/x, "@/old.vrb" becomes "/tmp/x/old.vrb"; inputs and expected values both pass through
    // here, so rows need not know the folder's random name.
    const auto here = [this](QString s) { return s.replace("@", Folder.path()); };

    tool::TMainForm form;
    form.show();
    zel::TZelButtonEdit* field = target ? form.edtTarget : form.edtSource;
    zel::TZelButtonEdit* other = target ? form.edtSource : form.edtTarget;
    field->SetText(here(text));
    // Shows up a button wired to the wrong field. It also has to be non-empty: choosing a source
    // fills an empty target with a suggestion, which would fail the last check.
    other->SetText("untouched");

    int shown = 0;
    TFileDialogSettings asked;
    form.ExecuteDialog = [&](const TFileDialogSettings& settings) -> std::optional<QString> {
      ++shown;
      asked = settings;
      if (chosen.isEmpty()) return std::nullopt;
      return here(chosen);
    };
    // The click is delivered synchronously, so the handler and the scripted dialog have finished
    // when this returns.
    QTest::mouseClick(field->InnerButton(), Qt::LeftButton);

    QCOMPARE(shown, 1);
    QCOMPARE(asked.Kind, target ? Kind::Save : Kind::Open);
    QCOMPARE(asked.Filter, QString("*.vrb"));
    // Only saving adds a suffix; a file to open must be named as it is.
    QCOMPARE(asked.DefaultSuffix, QString(target ? "vrb" : ""));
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
  void SecondClickClearsTheInitialFolder() {
    QFETCH(bool, target);
    tool::TMainForm form;
    form.show();
    zel::TZelButtonEdit* field = target ? form.edtTarget : form.edtSource;
    QStringList initialDirs;
    // Cancels each time, so the field texts come only from the test and the form's settings are
    // the one thing carried from click to click.
    form.ExecuteDialog = [&](const TFileDialogSettings& settings) -> std::optional<QString> {
      initialDirs << settings.InitialDir;
      return std::nullopt;
    };
    field->SetText(Folder.path() + "/cat.vrb");
    QTest::mouseClick(field->InnerButton(), Qt::LeftButton);
    field->SetText("/no/such/folder/cat.vrb");
    QTest::mouseClick(field->InnerButton(), Qt::LeftButton);
    // The first click yields the existing folder with a trailing slash, the second an empty
    // string.
    QCOMPARE(initialDirs, QStringList({Folder.path() + "/", QString()}));
    // The settings stored in the form must be cleared as well, not just the copy noted by the
    // script.
    QCOMPARE((target ? form.SaveDialog1 : form.OpenDialog1).InitialDir, QString());
  }

  // A failure inside a handler ends in the error box, whatever was thrown;
  // the window goes on.
  void FailureShowsErrorBox_data() {
    // Qt Test stores row values by meta type, which is why std::function<void()> is declared as
    // one above.
    QTest::addColumn<std::function<void()>>("fail");
    QTest::addColumn<QString>("text");
    // The box ends the message with a full stop: "Dialog failed" is shown as "Dialog failed."
    QTest::newRow("rt::Exception") << std::function<void()>([] { throw rt::Exception("Dialog failed"); })
                                   << "Dialog failed.";
    QTest::newRow("std::exception") << std::function<void()>([] { throw std::runtime_error("Dialog broke"); })
                                    << "Dialog broke.";
    // An int carries no message, so a fixed text stands in for it.
    QTest::newRow("no exception class") << std::function<void()>([] { throw 42; }) << "Unknown failure.";
  }
  void FailureShowsErrorBox() {
    QFETCH(std::function<void()>, fail);
    QFETCH(QString, text);
    tool::TMainForm form;
    form.show();
    form.edtSource->SetText("kept");
    form.ExecuteDialog = [&](const TFileDialogSettings&) -> std::optional<QString> {
      fail();
      return std::nullopt;
    };
    tooltest::TBoxSeen seen;
    // Has to exist before the click: the box appears while the click is still being handled, and
    // the checks below run only after it has closed.
    tooltest::TModalBoxCloser closer([&](QMessageBox& box) { seen = tooltest::Read(box); });
    QTest::mouseClick(form.edtSource->InnerButton(), Qt::LeftButton);
    QCOMPARE(closer.Seen, 1);
    QCOMPARE(seen.Text, text);
    QCOMPARE(seen.Title, QString("Images import for Vornique Reelbook"));
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(form.edtSource->Text(), QString("kept"));

    // A second click with a working script proves that the form still handles its buttons after
    // the failure.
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
  void DialogSettings() {
    QFETCH(bool, save);
    tool::TMainForm form;
    // A copy, so that setting the folder leaves the form's own settings alone.
    TFileDialogSettings settings = save ? form.SaveDialog1 : form.OpenDialog1;
    settings.InitialDir = Folder.path();
    QFileDialog dialog;
    tool::ApplyFileDialogSettings(settings, dialog);
    QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(dialog.fileMode(), save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QCOMPARE(dialog.nameFilters(), QStringList{"*.vrb"});
    QCOMPARE(dialog.defaultSuffix(), QString(save ? "vrb" : ""));
    // Replacing an existing file must still ask the user first, so the option that turns the
    // question off has to stay unset.
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(!dialog.testOption(QFileDialog::ReadOnly));
    // Both sides go through absolutePath(), so a different spelling of the same folder does not
    // fail the test.
    QCOMPARE(dialog.directory().absolutePath(), QDir(Folder.path()).absolutePath());
  }
};

QTEST_MAIN(TBrowseTest)
#include "browse_qtest.moc"
