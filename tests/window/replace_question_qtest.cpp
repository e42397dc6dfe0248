// Start on a target that exists: the question comes first, Cancel (the
// default, also Escape) leaves the file byte for byte with no run, Replace
// converts and keeps the old file as TARGET~, an older one going, and the
// finished box names it; a source converted in place gets its own
// question. Run on real files, offscreen.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/first_start.h"
#include "window/form_run.h"
#include "window/main_form.h"
#include "window/modal_box.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Differs from anything a conversion writes, so a comparison with it tells whether the file was
// touched.
const std::string Old = "my notes, no catalog";

// What the boxes of one press of Start showed, answering the first with
// `answer` (a button's text, or "Escape").
struct TPressed {
  // One entry for each box in the order they opened; Details runs parallel to it, while
  // DefaultButton belongs to the first box alone.
  QStringList Texts;
  QString DefaultButton;
  QStringList Details;
};

// `boxes` is the exact number expected. The closer stops polling after that many, so one more
// would get no answer, and one fewer fails the count at the end.
TPressed PressStart(window::TMainForm& form, const QString& answer, int boxes) {
  TPressed pressed;
  // The closer's timer fires inside the open box's own event loop, which is how this runs while
  // the click on Start is still being handled.
  support::TModalBoxCloser closer(
      [&](QMessageBox& box) {
        pressed.Texts << box.text();
        pressed.Details << box.informativeText();
        // The text was added just above, so the size is 1 for the first box. Later ones are only
        // recorded and left to the closer's Return.
        if (pressed.Texts.size() > 1) return;
        pressed.DefaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
        if (answer == "Escape") {
          QTest::keyClick(&box, Qt::Key_Escape);
        } else if (QAbstractButton* button = support::ButtonLabelled(box, answer)) {
          button->click();
        }
      },
      Qt::Key_Return, boxes);
  // QVERIFY and QCOMPARE leave their function with a bare return, which one that returns a value
  // cannot have. A failure therefore ends only this lambda: the test is marked failed, but the
  // caller goes on with what was gathered.
  [&] {
    QVERIFY(support::ClickAndWait(form, form.btnTarget));
    QCOMPARE(closer.Seen, boxes);
  }();
  return pressed;
}

}  // namespace

class TReplaceQuestionTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { support::StartAsOnFirstRun(); }

  void CancelKeepsTheFileAndStartsNoRun_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Escape") << "Escape";
    // "Enter" is no button's text; the test turns it into an answer that clicks nothing, so the
    // closer's Return decides.
    QTest::newRow("Enter takes the default") << "Enter";
  }
  void CancelKeepsTheFileAndStartsNoRun() {
    QFETCH(QString, answer);
    support::TTempFolder folder;
    folder.Write("films.vrb", support::Catalog41({{1, "A", "Film", "", {}}}));
    support::WriteFile(folder / "notes.vrb", Old);
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "films.vrb"));
    form.edtTarget->SetText(Q(folder / "notes.vrb"));

    const TPressed pressed = PressStart(form, answer == "Enter" ? QString() : answer, 1);

    // Comparing the whole list also shows that no finished box followed the question.
    QCOMPARE(pressed.Texts, QStringList{Q("\"" + folder / "notes.vrb" + "\" already exists. Replace it?")});
    QCOMPARE(pressed.DefaultButton, QString("Cancel"));
    QCOMPARE(support::ReadText(folder / "notes.vrb"), Old);
    // No "notes.vrb~" either: the backup may be made only after the question is answered with
    // Replace.
    QCOMPARE(folder.Entries(), (std::vector<std::string>{"films.vrb", "notes.vrb"}));
    // A run writes its first line to the log as it begins, so an empty log means that none began.
    QVERIFY(form.edtLog->toPlainText().isEmpty());
    QVERIFY(form.btnTarget->isEnabled());
  }

  void ReplaceKeepsTheOldFileAsItsBackup() {
    support::TTempFolder folder;
    // The movie has neither a linked picture nor stored bytes, so a conversion has nothing to
    // change and the target must equal these bytes.
    const std::vector<std::uint8_t> films = support::Catalog41({{1, "A", "Film", "", {}}});
    folder.Write("films.vrb", films);
    support::WriteFile(folder / "notes.vrb", Old);
    // Occupies the backup's name, so the check for the old text below also proves that an earlier
    // backup is overwritten.
    support::WriteFile(folder / "notes.vrb~", "an older backup");
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "films.vrb"));
    form.edtTarget->SetText(Q(folder / "notes.vrb"));

    const TPressed pressed = PressStart(form, "Replace", 2);

    // Guards the index 1 below, since a failure inside PressStart does not stop this test.
    QCOMPARE(pressed.Texts.size(), 2);
    QCOMPARE(pressed.Texts[1], QString("Conversion finished successfully"));
    QCOMPARE(pressed.Details[1],
             Q("0 pictures stored, 0 failed\nThe replaced file was kept as \"" + folder / "notes.vrb~" + "\"."));
    QVERIFY(support::ReadFile(folder / "notes.vrb") == films);
    QCOMPARE(support::ReadText(folder / "notes.vrb~"), Old);

    // The next Start asks again: nothing was confirmed for it.
    const TPressed again = PressStart(form, "Cancel", 1);
    QCOMPARE(again.Texts[0], Q("\"" + folder / "notes.vrb" + "\" already exists. Replace it?"));
  }

  void ASourceConvertedInPlaceGetsItsOwnQuestion() {
    support::TTempFolder folder;
    const std::vector<std::uint8_t> films = support::Catalog41({{1, "A", "Film", "", {}}});
    folder.Write("films.vrb", films);
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "films.vrb"));
    // A relative target lies in the source's folder: the same file.
    form.edtTarget->SetText("films.vrb");

    const TPressed cancelled = PressStart(form, "Cancel", 1);
    // The question names the full path although the field holds only "films.vrb", which shows that
    // the target was resolved before it was compared with the source.
    QCOMPARE(cancelled.Texts[0],
             Q("Convert \"" + folder / "films.vrb" +
               "\" in place? Its linked pictures' paths will be replaced by the pictures themselves."));
    QCOMPARE(cancelled.DefaultButton, QString("Cancel"));
    QCOMPARE(folder.Entries(), std::vector<std::string>{"films.vrb"});

    // The same window is used after the cancelled try, so this also shows that Cancel left it
    // ready for a run.
    const TPressed converted = PressStart(form, "Convert", 2);
    QCOMPARE(converted.Texts[1], QString("Conversion finished successfully"));
    QCOMPARE(folder.Entries(), (std::vector<std::string>{"films.vrb", "films.vrb~"}));
    // The source's bytes survive under the backup's name, as the file itself was written anew.
    QVERIFY(support::ReadFile(folder / "films.vrb~") == films);
  }

  void ANewTargetIsNotAskedAbout() {
    support::TTempFolder folder;
    folder.Write("films.vrb", support::Catalog41({{1, "A", "Film", "", {}}}));
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "films.vrb"));
    form.edtTarget->SetText(Q(folder / "new.vrb"));

    // No button is clicked here; the single box is the finished one, and the closer's Return
    // dismisses it.
    const TPressed pressed = PressStart(form, "", 1);
    QCOMPARE(pressed.Texts, QStringList{"Conversion finished successfully"});
    // The line about a kept file is absent, as nothing was replaced.
    QCOMPARE(pressed.Details[0], QString("0 pictures stored, 0 failed"));
    QCOMPARE(folder.Entries(), (std::vector<std::string>{"films.vrb", "new.vrb"}));
  }
};

QTEST_MAIN(TReplaceQuestionTest)
#include "replace_question_qtest.moc"
