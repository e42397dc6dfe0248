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
#include "tool/application_identity.h"
#include "tool/first_start.h"
#include "tool/main_form.h"
#include "tool/target_suggestion.h"

using tool::TFileDialogSettings;

// Follows a catalog path into the form's fields: first the suggestion function alone, then a
// browse click with a scripted dialog, then drag events sent straight to the form. A chosen or
// dropped source also fills an empty target, so those tests check both fields. The last test runs
// two forms one after the other to see what outlives the first. Settings are cleared before each
// test, since a window place left by one form would otherwise reach the next.
class TChooseSourceTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { tooltest::StartAsOnFirstRun(); }
  // Qt Test calls this before each data row too, not just once per test function.
  void init() { tooltest::ClearSettings(); }

  void SuggestedTarget_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("catalog") << "/films/all.vrb" << "/films/all-stored.vrb";
    QTest::newRow("no extension") << "/films/all" << "/films/all-stored.vrb";
    QTest::newRow("other extension") << "/films/all.bak" << "/films/all-stored.vrb";
    // Only the last extension goes: "all.2024.vrb" loses ".vrb", and "-stored.vrb" is added to
    // "all.2024".
    QTest::newRow("two dots") << "/films/all.2024.vrb" << "/films/all.2024-stored.vrb";
    // A dot before the last delimiter belongs to the folder and must not be cut at.
    QTest::newRow("dot in the folder only") << "/films.d/all" << "/films.d/all-stored.vrb";
    QTest::newRow("bare name") << "all.vrb" << "all-stored.vrb";
    // The name keeps its case, but the new extension is lower-case whatever the old one was.
    QTest::newRow("Windows path") << "C:\\Films\\All.VRB" << "C:\\Films\\All-stored.vrb";
    QTest::newRow("not ASCII") << "/filmy/wszystkie-\u017c\u00f3\u0142w.vrb" << "/filmy/wszystkie-\u017c\u00f3\u0142w-stored.vrb";
  }
  void SuggestedTarget() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QCOMPARE(tool::SuggestedTarget(source), target);
  }

  // A suggestion only fills an empty target, selected so that typing replaces it.
  void ChoosingSuggestsTheTarget_data() {
    QTest::addColumn<QString>("targetBefore");
    QTest::addColumn<QString>("targetAfter");
    QTest::newRow("empty target") << "" << "/films/all-stored.vrb";
    QTest::newRow("target typed before") << "/elsewhere/out.vrb" << "/elsewhere/out.vrb";
  }
  void ChoosingSuggestsTheTarget() {
    QFETCH(QString, targetBefore);
    QFETCH(QString, targetAfter);
    tool::TMainForm form;
    form.show();
    // A window has a focus widget only while it is active, so the focus checks below depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtTarget->SetText(targetBefore);
    form.ExecuteDialog = [](const TFileDialogSettings&) -> std::optional<QString> { return "/films/all.vrb"; };
    QTest::mouseClick(form.edtSource->InnerButton(), Qt::LeftButton);
    QCOMPARE(form.edtSource->Text(), QString("/films/all.vrb"));
    QCOMPARE(form.edtTarget->Text(), targetAfter);
    // With a target already typed there is no suggestion to edit, so the focus stays on the source
    // field.
    if (!targetBefore.isEmpty()) {
      QCOMPARE(QApplication::focusWidget(), form.edtSource->InnerEdit());
      return;
    }
    QCOMPARE(QApplication::focusWidget(), form.edtTarget->InnerEdit());
    // The keys replace the selected suggestion. Were it not selected, its text would remain around
    // or before "/mine.vrb".
    QTest::keyClicks(QApplication::focusWidget(), "/mine.vrb");
    QCOMPARE(form.edtTarget->Text(), QString("/mine.vrb"));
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
    QTest::newRow("on the log") << QList{catalog} << "edtLog" << true << "/films/all.vrb" << "/films/all-stored.vrb";
    // The target field takes the file for itself: the source stays empty and nothing is suggested.
    // Dropped on the other controls here, a catalog becomes the source.
    QTest::newRow("on the target field") << QList{catalog} << "edtTarget" << true << "" << "/films/all.vrb";
    // The extension is matched without regard to case, and the suggestion keeps the name's upper
    // case.
    QTest::newRow("upper-case extension") << QList{QUrl::fromLocalFile("/films/ALL.VRB")} << "lblInfo" << true
                                          << "/films/ALL.VRB" << "/films/ALL-stored.vrb";
    QTest::newRow("no catalog") << QList{QUrl::fromLocalFile("/films/cover.jpg")} << "edtSource" << false << ""
                                << "";
    // Two catalogs are refused as a whole; neither is picked.
    QTest::newRow("two catalogs") << QList{catalog, QUrl::fromLocalFile("/films/b.vrb")} << "edtSource" << false
                                  << "" << "";
    // The name would fit, but the URL is not a local file.
    QTest::newRow("remote catalog") << QList{QUrl("https://films.example/all.vrb")} << "edtSource" << false << ""
                                    << "";
  }
  void Drop() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, onto);
    QFETCH(bool, taken);
    QFETCH(QString, source);
    QFETCH(QString, target);
    tool::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QMimeData data;
    data.setUrls(urls);
    // Looks the control up by its object name, so the names in the rows must match those set in
    // the form.
    auto* control = form.findChild<QWidget*>(onto);
    QVERIFY(control);
    // geometry() is in the parent's coordinates, which are the form's own only for a direct child
    // of the form.
    const QPoint at = control->geometry().center();

    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QCOMPARE(enter.isAccepted(), taken);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent even when the enter event was refused, so those rows also prove that a drop by itself
    // changes neither field.
    QApplication::sendEvent(&form, &drop);
    QCOMPARE(form.edtSource->Text(), source);
    QCOMPARE(form.edtTarget->Text(), target);
    QVERIFY(form.edtLog->toPlainText().isEmpty());
  }

  // The fields' own drop handling would paste the file's URL as text.
  void FieldsLeaveDropsToTheWindow() {
    tool::TMainForm form;
    QVERIFY(form.acceptDrops());
    // Qt offers a drag to the nearest ancestor that accepts drops, so the inner edits have to
    // decline for the form to get it.
    for (const zel::TZelButtonEdit* field : {form.edtSource, form.edtTarget}) QVERIFY(!field->InnerEdit()->acceptDrops());
    // A text area receives its drops through the viewport, so that is the widget to ask.
    QVERIFY(!form.edtLog->viewport()->acceptDrops());
  }

  // Size and place are kept from one run of the program to the next; the
  // field texts are not.
  void GeometryIsKept() {
    const QRect placed(120, 90, 420, 360);
    {
      // The inner scope ends the first form before the second is built, as two runs of the program
      // would.
      tool::TMainForm form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // Holds only with cleared settings: without a kept place the window opens at its design
      // position.
      QCOMPARE(form.pos(), tool::TMainForm::DesignPosition);
      form.setGeometry(placed);
      form.edtSource->SetText("/films/all.vrb");
      form.edtTarget->SetText("/films/out.vrb");
      QVERIFY(form.close());
    }
    tool::TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // setGeometry() and geometry() both leave out the window frame, so the two rectangles compare
    // directly.
    QCOMPARE(form.geometry(), placed);
    QVERIFY(form.edtSource->Text().isEmpty());
    QVERIFY(form.edtTarget->Text().isEmpty());
  }
};

QTEST_MAIN(TChooseSourceTest)
#include "choose_source_qtest.moc"
