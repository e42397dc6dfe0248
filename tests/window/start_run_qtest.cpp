// Start pressed on real files: the log, the boxes, and the window's state
// while a box is open and after it closed.

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <cerrno>

#include "catalog/movie_list.h"
#include "controls/ZelCommon.h"
#include "conversion/totals_text.h"
#include "runtime/exceptions.h"
#include "support/damaged_catalog.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/application_identity.h"
#include "window/form_run.h"
#include "window/main_form.h"
#include "window/modal_box.h"

namespace {

const std::vector<std::uint8_t> Cover = {'J', 'P', 'E', 'G', 0, 7, 255};

// The window's state while the box is open.
struct TWhileOpen {
  support::TBoxSeen Box;
  bool StartEnabled = true;
  bool BusyCursor = false;
  bool ProgressVisible = false;
  int ProgressValue = -1;
  int ProgressMaximum = -1;
  bool TotalsVisible = true;
  QString Log;
  bool ModalOverWindow = false;
  QPoint BoxCentre;
  QPoint ScreenCentre;  // of the window's screen, less panels and docks
};

// Presses Start and closes the one box that every run ends with; the test
// fails when none appears. A target that exists is first replaced knowingly.
void PressStart(window::TMainForm& form, TWhileOpen& seen, Qt::Key closeKey = Qt::Key_Return, bool replacing = false) {
  support::TModalBoxCloser closer(
      [&](QMessageBox& box) {
        if (replacing && support::IsReplaceQuestion(box)) return support::ButtonLabelled(box, "Replace")->click();
        seen.Box = support::Read(box);
        seen.ModalOverWindow = box.isModal() && box.parentWidget() == &form;
        seen.BoxCentre = box.frameGeometry().center();
        seen.ScreenCentre = form.screen()->availableGeometry().center();
        seen.StartEnabled = form.btnTarget->isEnabled();
        seen.BusyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        seen.ProgressVisible = form.pgbPictures->isVisible();
        seen.ProgressValue = form.pgbPictures->value();
        seen.ProgressMaximum = form.pgbPictures->maximum();
        seen.TotalsVisible = form.lblTotals->isVisible();
        seen.Log = form.edtLog->toPlainText();
      },
      closeKey, replacing ? 2 : 1);
  QVERIFY(support::ClickAndWait(form, form.btnTarget));
  QCOMPARE(closer.Seen, replacing ? 2 : 1);
}

void ExpectIdle(window::TMainForm& form) {
  QVERIFY(form.btnTarget->isEnabled());
  QVERIFY(!QApplication::overrideCursor());
  QVERIFY(form.pgbPictures->isHidden());
}

support::TMovieFixture Movie(std::int32_t number, const std::string& label, const std::string& title,
                             const std::string& picture) {
  support::TMovieFixture movie;
  movie.Number = number;
  movie.MediaLabel = label;
  movie.OriginalTitle = title;
  movie.Picture = picture;
  return movie;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

class TStartRunTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    window::InitApplicationIdentity();
    zel::InitThemesActive();
  }

  void Success_data() {
    QTest::addColumn<Qt::Key>("closeKey");
    QTest::newRow("Enter closes the box") << Qt::Key_Return;
    QTest::newRow("Escape closes the box") << Qt::Key_Escape;
  }
  void Success() {
    QFETCH(Qt::Key, closeKey);
    support::TTempFolder folder;
    folder.Write("cover.jpg", Cover);
    folder.Write("source.vrb", support::Catalog41({
                                   Movie(1, "A1", "Found", "cover.jpg"),
                                   Movie(2, "A2", "Lost", "missing.jpg"),
                               }));
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "source.vrb"));
    form.edtTarget->SetText(Q(folder / "target.vrb"));

    TWhileOpen seen;
    PressStart(form, seen, closeKey);

    const std::string cannotOpen = rt::EFOpenError(folder / "missing.jpg", rt::SystemErrorText(ENOENT)).Message;
    const QString line = Q("Movie num=2, label=\"A2\", title=\"Lost\", picture=\"missing.jpg\" : " + cannotOpen);
    QCOMPARE(seen.Box.Text, QString("Conversion finished successfully"));
    QCOMPARE(seen.Box.Title, QString("Information"));
    // A picture failed: the box warns, and its totals send the user to the log.
    QCOMPARE(seen.Box.Icon, QMessageBox::Warning);
    QCOMPARE(seen.Box.Details, QString("1 picture stored, 1 failed; the log lists them"));
    QCOMPARE(seen.Box.Buttons, 1);
    QVERIFY(seen.ModalOverWindow);
    QCOMPARE(seen.BoxCentre, seen.ScreenCentre);
    QVERIFY(!seen.StartEnabled);
    QVERIFY(seen.BusyCursor);
    QVERIFY(seen.ProgressVisible);
    QCOMPARE(seen.ProgressMaximum, 2);
    QCOMPARE(seen.ProgressValue, 2);
    QVERIFY(!seen.TotalsVisible);                              // the progress bar still holds the place
    QCOMPARE(support::RunLines(seen.Log), QStringList{line});  // written before the box opened
    ExpectIdle(form);
    const QStringList log = form.edtLog->toPlainText().split('\n');
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0], "[" + log[0].mid(1, 19) + "] Converting \"" + Q(folder / "source.vrb") + "\"");
    QVERIFY(support::IsRunStartLine(log[0]));
    QCOMPARE(log[1], line);
    QVERIFY(form.lblTotals->isVisible());
    QCOMPARE(form.lblTotals->text(), QString("1 picture stored, 1 failed"));

    const std::vector<std::uint8_t> written = support::ReadFile(folder / "target.vrb");
    QVERIFY(written.size() > 8);
    QCOMPARE(std::string(written.begin(), written.begin() + 8), std::string(" VRB_4.1"));
    cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
    list->LoadFromFile(folder / "target.vrb");
    QCOMPARE(list->Count(), 2);
    QCOMPARE(Q(list->Items(0)->Picture()), QString(".jpg"));
    QVERIFY(list->Items(0)->PictureData == Cover);
    QVERIFY(list->Items(1)->Picture().empty());
    QVERIFY(!list->Items(1)->PictureData);
  }

  // Anything lost makes the box warn: a picture, the movies after damage in
  // the source, custom values that could not be read. Its first line stays.
  void TheBoxWarnsWhenSomethingWasLost_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<QString>("details");  // "@" stands for the damage's byte and the file's size
    QTest::newRow("everything kept") << "kept.vrb" << false << "1 picture stored, 0 failed";
    QTest::newRow("a picture failed") << "failed.vrb" << true << "1 picture stored, 1 failed; the log lists them";
    // The movie after the damaged one is recovered, its picture stored too.
    QTest::newRow("source damaged") << "damaged.vrb" << true
                                    << "2 pictures stored, 0 failed; catalog damaged at byte @";
    QTest::newRow("a value emptied") << "emptied.vrb" << true << "1 picture stored, 0 failed, 1 value emptied";
  }
  void TheBoxWarnsWhenSomethingWasLost() {
    QFETCH(QString, source);
    QFETCH(bool, lost);
    QFETCH(QString, details);
    support::TTempFolder folder;
    folder.Write("cover.jpg", Cover);
    folder.Write("kept.vrb", support::Catalog41({Movie(1, "", "", "cover.jpg")}));
    folder.Write("failed.vrb", support::Catalog41({Movie(1, "", "", "cover.jpg"), Movie(2, "", "", "gone.jpg")}));
    const support::TDamagedCatalog damaged = support::DamagedCatalog(3, 2, support::TDamage::LengthField);
    folder.Write("damaged.vrb", damaged.Bytes);
    support::TMovieFixture withValue = Movie(1, "", "", "cover.jpg");
    withValue.CustomValues = {"no number"};
    folder.Write("emptied.vrb", support::Catalog41({withValue}, {{"Price", "ftReal", ""}}));
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "") + source);
    form.edtTarget->SetText(Q(folder / "target.vrb"));

    TWhileOpen seen;
    PressStart(form, seen);

    QCOMPARE(seen.Box.Text, QString("Conversion finished successfully"));
    QCOMPARE(seen.Box.Title, QString("Information"));
    QCOMPARE(seen.Box.Icon, lost ? QMessageBox::Warning : QMessageBox::Information);
    const QString damage = Q(conversion::GroupedNumber(damaged.CompleteEnd) + " of " +
                             conversion::GroupedNumber(static_cast<std::int64_t>(damaged.Bytes.size())));
    QCOMPARE(seen.Box.Details, QString(details).replace("@", damage));
  }

  // The bar counts linked pictures; with none to count it stays away rather
  // than show a busy indicator beside the finished box.
  void ProgressWhileTheBoxIsOpen_data() {
    QTest::addColumn<bool>("linked");  // one movie links cover.jpg, else it has no picture to load
    QTest::addColumn<bool>("stored");  // one movie already has stored bytes
    QTest::addColumn<bool>("visible");
    QTest::newRow("a linked picture") << true << false << true;
    QTest::newRow("a linked and a stored picture") << true << true << true;
    QTest::newRow("no pictures") << false << false << false;
    QTest::newRow("only a stored picture") << false << true << false;
  }
  void ProgressWhileTheBoxIsOpen() {
    QFETCH(bool, linked);
    QFETCH(bool, stored);
    QFETCH(bool, visible);
    support::TTempFolder folder;
    folder.Write("cover.jpg", Cover);
    std::vector<support::TMovieFixture> movies = {Movie(1, "", "No picture", "")};
    if (linked) movies.push_back(Movie(2, "", "Linked", "cover.jpg"));
    if (stored) movies.push_back({3, "", "Stored", ".png", Cover});
    folder.Write("source.vrb", support::Catalog41(movies));
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "source.vrb"));
    form.edtTarget->SetText(Q(folder / "target.vrb"));

    TWhileOpen seen;
    PressStart(form, seen);

    QCOMPARE(seen.Box.Text, QString("Conversion finished successfully"));
    QCOMPARE(seen.ProgressVisible, visible);
    if (visible) {
      QCOMPARE(seen.ProgressMaximum, 1);
      QCOMPARE(seen.ProgressValue, 1);
    }
    ExpectIdle(form);
  }

  void SecondRunAppendsToLog() {
    support::TTempFolder folder;
    folder.Write("source.vrb", support::Catalog41({Movie(7, "", "", "gone.png")}));
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "source.vrb"));
    form.edtTarget->SetText(Q(folder / "target.vrb"));
    TWhileOpen first, second;
    PressStart(form, first);
    PressStart(form, second, Qt::Key_Return, true);
    QCOMPARE(first.Box.Text, QString("Conversion finished successfully"));
    QCOMPARE(second.Box.Text, QString("Conversion finished successfully"));
    // Each run begins with its own line; the second's failure is there before the box.
    QCOMPARE(support::RunLines(second.Log), support::RunLines(first.Log + "\n" + first.Log));
    QCOMPARE(second.Log.count('\n'), 3);
    const QStringList lines = support::RunLines(form.edtLog->toPlainText());
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], lines[1]);
    QVERIFY(lines[0].startsWith("Movie num=7, label=\"\", title=\"\", picture=\"gone.png\" : Cannot open file"));
  }

  // A target that cannot be written is refused at once, with the message
  // the save would give and before anything is loaded; a source that does
  // not load fails the run.
  void Failure_data() {
    QTest::addColumn<QString>("source");   // in the test's folder
    QTest::addColumn<QString>("target");   // ditto; "" for an empty field
    QTest::addColumn<QString>("message");  // "@" stands for the folder
    QTest::addColumn<bool>("refused");     // before a run began
    const auto cannotCreate = [](const char* target, int error) {
      return Q(rt::EFCreateError(target, rt::SystemErrorText(error)).Message + ".");
    };
    QTest::newRow("no catalog") << "notes.vrb"
                                << "target.vrb"
                                << "Unable to load file \"@notes.vrb\": Cannot identify file type from header."
                                << false;
    QTest::newRow("empty target") << "source.vrb"
                                  << "" << cannotCreate("", ENOENT) << true;
    QTest::newRow("target folder missing") << "source.vrb"
                                           << "none/target.vrb" << cannotCreate("@none/target.vrb", ENOENT) << true;
    QTest::newRow("target is a folder") << "source.vrb"
                                        << "sub" << cannotCreate("@sub", EISDIR) << true;
    QTest::newRow("target refused, source no catalog") << "notes.vrb"
                                                       << "sub" << cannotCreate("@sub", EISDIR) << true;
  }
  void Failure() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(bool, refused);
    support::TTempFolder folder;
    const std::string notes(100, 'x');
    folder.Write("notes.vrb", {notes.begin(), notes.end()});
    folder.Write("source.vrb", support::Catalog41({Movie(1, "", "", "")}));
    folder.Write("sub/keep", {});
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "") + source);
    form.edtTarget->SetText(target.isEmpty() ? QString() : Q(folder / "") + target);

    TWhileOpen seen;
    PressStart(form, seen);

    QCOMPARE(seen.Box.Title, QString("Images import for Vornique Reelbook"));
    QCOMPARE(seen.Box.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Box.Buttons, 1);
    QCOMPARE(seen.Box.Text, QString(message).replace("@", Q(folder / "")));
    // The run has cleaned up before its failure is shown.
    QVERIFY(seen.StartEnabled);
    QVERIFY(!seen.BusyCursor);
    ExpectIdle(form);
    // A refused target starts no run: not even the run's first line.
    QCOMPARE(form.edtLog->toPlainText().isEmpty(), refused);
    QVERIFY(support::RunLines(form.edtLog->toPlainText()).isEmpty());
    QVERIFY(!support::FileExists(folder / "target.vrb"));
    QVERIFY(form.lblTotals->isHidden());

    // The window is still usable: a good source now converts.
    form.edtSource->SetText(Q(folder / "source.vrb"));
    form.edtTarget->SetText(Q(folder / "target.vrb"));
    TWhileOpen again;
    PressStart(form, again);
    QCOMPARE(again.Box.Text, QString("Conversion finished successfully"));
    QVERIFY(support::FileExists(folder / "target.vrb"));
    ExpectIdle(form);
    QCOMPARE(form.lblTotals->text(), QString("0 pictures stored, 0 failed"));
  }

  // Totals belong to the last run: a run that fails takes the earlier ones away.
  void FailedRunHidesEarlierTotals() {
    support::TTempFolder folder;
    folder.Write("cover.jpg", Cover);
    folder.Write("source.vrb", support::Catalog41({Movie(1, "", "", "cover.jpg")}));
    window::TMainForm form;
    form.show();
    form.edtSource->SetText(Q(folder / "source.vrb"));
    form.edtTarget->SetText(Q(folder / "target.vrb"));
    TWhileOpen converted;
    PressStart(form, converted);
    QCOMPARE(converted.Box.Icon, QMessageBox::Information);
    QCOMPARE(converted.Box.Details, QString("1 picture stored, 0 failed"));
    QVERIFY(form.lblTotals->isVisible());
    QCOMPARE(form.lblTotals->text(), QString("1 picture stored, 0 failed"));

    form.edtSource->SetText(Q(folder / "missing.vrb"));
    TWhileOpen seen;
    PressStart(form, seen, Qt::Key_Return, true);

    QCOMPARE(seen.Box.Icon, QMessageBox::Critical);
    QVERIFY(!seen.TotalsVisible);
    QVERIFY(form.lblTotals->isHidden());
  }
};

QTEST_MAIN(TStartRunTest)
#include "start_run_qtest.moc"
