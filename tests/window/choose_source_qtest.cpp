// How a catalog gets into the fields besides typing: the suggested target,
// files dropped from a file manager, and the window's place kept between
// runs of the program.

#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include "controls/ZelCommon.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/application_identity.h"
#include "window/first_start.h"
#include "window/form_run.h"
#include "window/main_form.h"
#include "window/modal_box.h"
#include "window/target_suggestion.h"

using window::TFileDialogSettings;

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once per
// row, reading the row with QFETCH. Each window test makes its own form on the stack and drives it
// by real key, mouse and drop events, so the tests depend on each other only through the stored
// settings.
class TChooseSourceTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { support::StartAsOnFirstRun(); }
  // Runs before each test function and again before each data row. Without it a window place
  // stored by an earlier form could reach GeometryIsKept, which first expects the design position.
  void init() { support::ClearSettings(); }

  // The rule behind the rows: the part after the last dot of the file name is cut, then
  // "-stored.vrb" is added, whatever the old extension was. So "all.2024.vrb" loses only ".vrb",
  // and the dot in "/films.d/all" does not count because it stands before the last slash.
  void SuggestedTarget_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("catalog") << QByteArray("/films/all.vrb") << QByteArray("/films/all-stored.vrb");
    QTest::newRow("no extension") << QByteArray("/films/all") << QByteArray("/films/all-stored.vrb");
    QTest::newRow("other extension") << QByteArray("/films/all.bak") << QByteArray("/films/all-stored.vrb");
    QTest::newRow("two dots") << QByteArray("/films/all.2024.vrb") << QByteArray("/films/all.2024-stored.vrb");
    QTest::newRow("dot in the folder only") << QByteArray("/films.d/all") << QByteArray("/films.d/all-stored.vrb");
    QTest::newRow("bare name") << QByteArray("all.vrb") << QByteArray("all-stored.vrb");
    QTest::newRow("Windows path") << QByteArray("C:\\Films\\All.VRB") << QByteArray("C:\\Films\\All-stored.vrb");
    QTest::newRow("not ASCII") << QByteArray("/filmy/wszystkie-\u017c\u00f3\u0142w.vrb")
                               << QByteArray("/filmy/wszystkie-\u017c\u00f3\u0142w-stored.vrb");
    // The byte E9 followed by a dot is not valid UTF-8. The hex escape ends there because "." and
    // "-" are no hex digits; a letter from a to f right after it would be read as part of the
    // number.
    QTest::newRow("no UTF-8") << QByteArray("/films/caf\xE9.vrb") << QByteArray("/films/caf\xE9-stored.vrb");
  }
  void SuggestedTarget() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    // Compared as bytes from end to end. A detour through QString would replace the odd byte, and
    // the "no UTF-8" row could no longer tell whether it was kept.
    QCOMPARE(QByteArray::fromStdString(window::SuggestedTarget(source.toStdString())), target);
  }

  // A suggestion only fills an empty target, selected so that typing replaces it.
  void ChoosingSuggestsTheTarget_data() {
    QTest::addColumn<QString>("targetBefore");
    QTest::addColumn<QString>("targetAfter");
    QTest::newRow("empty target") << ""
                                  << "/films/all-stored.vrb";
    QTest::newRow("target typed before") << "/elsewhere/out.vrb"
                                         << "/elsewhere/out.vrb";
  }
  void ChoosingSuggestsTheTarget() {
    QFETCH(QString, targetBefore);
    QFETCH(QString, targetAfter);
    window::TMainForm form;
    form.show();
    // Focus is checked and keys are sent below, and QApplication::focusWidget() is null unless a
    // window of the program is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtTarget->SetText(targetBefore);
    // Stands in for the file dialog: the click on the field's button gets this path at once, and
    // no dialog opens that would wait for a user.
    form.ExecuteDialog = [](const TFileDialogSettings&) -> std::optional<QString> { return "/films/all.vrb"; };
    QTest::mouseClick(form.edtSource->InnerButton(), Qt::LeftButton);
    QCOMPARE(form.edtSource->Text(), QString("/films/all.vrb"));
    QCOMPARE(form.edtTarget->Text(), targetAfter);
    // With a target already there nothing is suggested, so the focus stays in the source field and
    // there is no selection to test.
    if (!targetBefore.isEmpty()) {
      QCOMPARE(QApplication::focusWidget(), form.edtSource->InnerEdit());
      return;
    }
    QCOMPARE(QApplication::focusWidget(), form.edtTarget->InnerEdit());
    // The keys go to whatever has the focus. Only a fully selected suggestion leaves "/mine.vrb"
    // alone; with just a cursor at its end the field would hold "/films/all-stored.vrb/mine.vrb".
    QTest::keyClicks(QApplication::focusWidget(), "/mine.vrb");
    QCOMPARE(form.edtTarget->Text(), QString("/mine.vrb"));
  }

  // A source typed by hand gets the same suggestion once its field loses
  // the focus, or when Enter is pressed in it; only into an empty target.
  void TypingSuggestsTheTarget_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("targetBefore");
    QTest::addColumn<QString>("targetAfter");
    QTest::newRow("empty target") << "/films/all.vrb"
                                  << ""
                                  << "/films/all-stored.vrb";
    QTest::newRow("target typed before") << "/films/all.vrb"
                                         << "/elsewhere/out.vrb"
                                         << "/elsewhere/out.vrb";
    // Leaving an empty source field must not suggest a name made of nothing but the suffix.
    QTest::newRow("no source typed") << ""
                                     << ""
                                     << "";
  }
  void TypingSuggestsTheTarget() {
    QFETCH(QString, source);
    QFETCH(QString, targetBefore);
    QFETCH(QString, targetAfter);
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtTarget->SetText(targetBefore);
    form.edtSource->InnerEdit()->setFocus();
    QTest::keyClicks(form.edtSource->InnerEdit(), source);
    QCOMPARE(form.edtTarget->Text(), targetBefore);  // not while typing
    // Tab takes the focus from the source field, which sets off the suggestion, and must land in
    // the target's edit, where the selected text awaits typing.
    QTest::keyClick(form.edtSource->InnerEdit(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.edtTarget->InnerEdit());
    QCOMPARE(form.edtTarget->Text(), targetAfter);
    if (targetBefore.isEmpty() && !source.isEmpty()) {
      // Selected: typing replaces it.
      QTest::keyClicks(QApplication::focusWidget(), "/mine.vrb");
      QCOMPARE(form.edtTarget->Text(), QString("/mine.vrb"));
    }
  }

  // Enter in the source field suggests before it starts, so the run goes to the suggestion.
  void EnterInTypedSourceConvertsToTheSuggestion() {
    support::TTempFolder folder;
    // The run really starts here, so the source must exist on disk; a catalog without movies is
    // enough.
    folder.Write("films.vrb", support::Catalog41({}));
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtSource->InnerEdit()->setFocus();
    QTest::keyClicks(form.edtSource->InnerEdit(), QString::fromStdString(folder / "films.vrb"));
    // Must exist before Enter is pressed, since the message box at the end of the run is modal and
    // appears while the test is still waiting. Seen then proves that exactly one box came up.
    support::TModalBoxCloser closer([](QMessageBox&) {});
    QTest::keyClick(form.edtSource->InnerEdit(), Qt::Key_Return);
    QVERIFY(support::WaitForRunEnd(form));
    QCOMPARE(closer.Seen, 1);
    // No target was typed, so a file of this name shows that the suggestion was in place before
    // the run read its target.
    QVERIFY(support::FileExists(folder / "films-stored.vrb"));
  }

  void Drop_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("onto");  // the control under the drop
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("source");  // the fields afterwards
    QTest::addColumn<QString>("target");
    const QUrl catalog = QUrl::fromLocalFile("/films/all.vrb");
    QTest::newRow("on the source field") << QList{catalog} << "edtSource" << true << "/films/all.vrb"
                                         << "/films/all-stored.vrb";
    QTest::newRow("on the log") << QList{catalog} << "edtLog" << true << "/films/all.vrb"
                                << "/films/all-stored.vrb";
    // Dropped on the target field, the catalog becomes the target itself: no "-stored" is added
    // and the source stays empty. On the other controls tried here it becomes the source.
    QTest::newRow("on the target field") << QList{catalog} << "edtTarget" << true << ""
                                         << "/films/all.vrb";
    QTest::newRow("upper-case extension")
        << QList{QUrl::fromLocalFile("/films/ALL.VRB")} << "lblInfo" << true << "/films/ALL.VRB"
        << "/films/ALL-stored.vrb";
    QTest::newRow("no catalog") << QList{QUrl::fromLocalFile("/films/cover.jpg")} << "edtSource" << false << ""
                                << "";
    QTest::newRow("two catalogs") << QList{catalog, QUrl::fromLocalFile("/films/b.vrb")} << "edtSource" << false << ""
                                  << "";
    // The path ends in .vrb, but the URL names no local file, so the extension alone is not
    // enough.
    QTest::newRow("remote catalog") << QList{QUrl("https://films.example/all.vrb")} << "edtSource" << false << ""
                                    << "";
  }
  void Drop() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, onto);
    QFETCH(bool, taken);
    QFETCH(QString, source);
    QFETCH(QString, target);
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QMimeData data;
    data.setUrls(urls);
    auto* control = form.findChild<QWidget*>(onto);
    QVERIFY(control);
    // geometry() is relative to the parent widget, so this point fits the form's coordinates only
    // while the control is a direct child of the form.
    const QPoint at = control->geometry().center();

    // Sent straight to the form, which has to find the control under the point by itself. The
    // events only point to the mime data, so it must outlive both.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QCOMPARE(enter.isAccepted(), taken);
    // Sent even when the enter event was refused, which a real drag would not do. The refused rows
    // thus also check that the drop itself leaves both fields empty.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    QCOMPARE(form.edtSource->Text(), source);
    QCOMPARE(form.edtTarget->Text(), target);
    QVERIFY(form.edtLog->toPlainText().isEmpty());
  }

  // A name that is no UTF-8 (copied from Windows, a Latin-1 mount) shows
  // U+FFFD for its odd byte, but the run opens the file as the system
  // named it, from the command line or dropped, and writes the suggested
  // target beside it under the same bytes.
  void NameThatIsNoUtf8_data() {
    QTest::addColumn<bool>("dropped");  // else given as import_images FILE gives it
    QTest::newRow("chosen") << false;
    QTest::newRow("dropped") << true;
  }
  void NameThatIsNoUtf8() {
    QFETCH(bool, dropped);
    support::TTempFolder folder;
    const std::string source = folder / "film\xE9.vrb";
    folder.Write("film\xE9.vrb", support::Catalog41({{1, "", "", "", {}}}));
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (dropped) {
      QMimeData data;
      // Built from percent-encoded bytes, where E9 travels as %E9 and the slashes stay as they
      // are. QUrl::fromLocalFile takes a QString, which could not carry that byte.
      data.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(source).toPercentEncoding("/"))});
      const QPoint at = form.edtSource->geometry().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&form, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&form, &drop);
    } else {
      form.ChooseSource(source);
    }
    // The replacement character cannot be turned back into E9, so the run cannot get the file name
    // from the field's text; the original bytes have to be kept apart from it.
    QCOMPARE(form.edtSource->Text(), QString::fromStdString(folder / "film\uFFFD.vrb"));

    QString box;
    support::TModalBoxCloser closer([&](QMessageBox& shown) { box = shown.text(); });
    QVERIFY(support::ClickAndWait(form, form.btnTarget));
    QCOMPARE(box, QString("Conversion finished successfully"));
    QVERIFY(support::FileExists(folder / "film\xE9-stored.vrb"));
  }

  // The fields' own drop handling would paste the file's URL as text.
  void FieldsLeaveDropsToTheWindow() {
    window::TMainForm form;
    QVERIFY(form.acceptDrops());
    // Qt offers a drag to the innermost widget that accepts drops. With these edits refusing, it
    // passes up to the form, which accepts them.
    for (const zel::TZelButtonEdit* field : {form.edtSource, form.edtTarget})
      QVERIFY(!field->InnerEdit()->acceptDrops());
    // A QPlainTextEdit receives its drops through its viewport, so that is the widget to ask.
    QVERIFY(!form.edtLog->viewport()->acceptDrops());
  }

  // Size and place are kept from one run of the program to the next; the
  // field texts are not.
  void GeometryIsKept() {
    const QRect placed(120, 90, 420, 360);
    {
      // The inner scope closes and destroys the first form before the second is made, as between
      // two runs of the program.
      window::TMainForm form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      QCOMPARE(form.pos(), window::TMainForm::DesignPosition);
      form.setGeometry(placed);
      form.edtSource->SetText("/films/all.vrb");
      form.edtTarget->SetText("/films/out.vrb");
      QVERIFY(form.close());
    }
    window::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // geometry() leaves out the window frame, while pos() above includes it; setGeometry() and
    // geometry() therefore belong together in this comparison.
    QCOMPARE(form.geometry(), placed);
    QVERIFY(form.edtSource->Text().isEmpty());
    QVERIFY(form.edtTarget->Text().isEmpty());
  }
};

QTEST_MAIN(TChooseSourceTest)
#include "choose_source_qtest.moc"
