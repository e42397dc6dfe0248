// Stop during a run (the button, Enter or Space on it, Escape), and closing
// the window during one (also with Ctrl+Q): the run ends after the picture
// it is at, the target is left as it was and no temporary file stays
// behind; the log says so and no finished box appears. The run is held at
// a picture while the user acts, so that what it has done is known.

#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <filesystem>
#include <set>

#include "controls/ZelCommon.h"
#include "conversion/conversion_run.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/application_identity.h"
#include "window/first_start.h"
#include "window/form_run.h"
#include "window/main_form.h"
#include "window/modal_box.h"

namespace {

const std::vector<std::uint8_t> Cover = {'J', 'P', 'E', 'G', 1, 2, 3};
const std::vector<std::uint8_t> OldTarget = {'o', 'l', 'd', ' ', 't', 'a', 'r', 'g', 'e', 't'};
constexpr int FailuresBeforeTheStop = 3;

// What the user does once the log shows the first failures.
// A signal (a logout's SIGTERM) reaches the window through EndBySignal().
enum class TAction {
  ClickStop,
  SpaceOnStop,
  EnterOnStop,
  Escape,
  SecondClickOfADoubleClick,
  CloseAndStop,
  CloseAndGoOn,
  QuitKeyAndStop,
  Signal,
  SignalWhileAsked
};

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The window's state at the moment the user acts.
struct TMidRun {
  bool Seen = false;
  bool Running = false;
  QString StartCaption;
  bool StartEnabled = false;
  bool FieldsEnabled = true;
  bool LogReadOnly = false;
};

}  // namespace

Q_DECLARE_METATYPE(TAction)

class TStopRunTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { support::StartAsOnFirstRun(); }

  void StopMidRun_data() {
    QTest::addColumn<TAction>("action");
    QTest::addColumn<bool>("stops");
    QTest::addColumn<bool>("closes");  // the window is gone afterwards
    QTest::newRow("Stop clicked") << TAction::ClickStop << true << false;
    QTest::newRow("Space on Stop") << TAction::SpaceOnStop << true << false;
    QTest::newRow("Enter on Stop") << TAction::EnterOnStop << true << false;
    QTest::newRow("Escape") << TAction::Escape << true << false;
    QTest::newRow("second click of a double click on Start") << TAction::SecondClickOfADoubleClick << false << false;
    QTest::newRow("window closed, stop: yes") << TAction::CloseAndStop << true << true;
    QTest::newRow("window closed, stop: no") << TAction::CloseAndGoOn << false << false;
    QTest::newRow("Ctrl+Q, stop: yes") << TAction::QuitKeyAndStop << true << true;
    QTest::newRow("signal") << TAction::Signal << true << true;
    QTest::newRow("signal while the close asks") << TAction::SignalWhileAsked << true << true;
  }
  void StopMidRun() {
    QFETCH(TAction, action);
    QFETCH(bool, stops);
    QFETCH(bool, closes);
    support::TTempFolder folder;
    std::vector<support::TMovieFixture> movies;
    for (int i = 1; i <= 8; ++i) {
      support::TMovieFixture movie;
      movie.Number = i;
      // The first ones fail, so that the log shows how far the run has come.
      movie.Picture = i <= FailuresBeforeTheStop ? "missing.jpg" : "cover" + std::to_string(i) + ".jpg";
      if (i > FailuresBeforeTheStop) folder.Write(movie.Picture, Cover);
      movies.push_back(movie);
    }
    folder.Write("source.vrb", support::Catalog41(movies));
    folder.Write("target.vrb", OldTarget);
    const std::set<std::string> filesBefore = FilesIn(folder.Path());

    auto* form = new window::TMainForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<window::TMainForm> alive(form);
    // The run waits before the picture after the failures until the user has acted.
    std::atomic<bool> held = false;
    QSemaphore goOn;
    form->RunWork = [&](const window::TRunRequest& request, const conversion::TConversionEvents& events) {
      conversion::TConversionEvents holding = events;
      holding.Progress = [&, events](int done, int total) {
        if (done == FailuresBeforeTheStop) {
          held = true;
          goOn.acquire();
        }
        events.Progress(done, total);
      };
      return window::PerformRun(request, holding);
    };
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->edtSource->SetText(QString::fromStdString(folder / "source.vrb"));
    form->edtTarget->SetText(QString::fromStdString(folder / "target.vrb"));

    QStringList boxes;                  // the texts of the boxes that appeared, in order
    bool questionGoneBySignal = false;  // a signal does not wait for the user's answer
    support::TModalBoxCloser closer(
        [&](QMessageBox& box) {
          // The old target is replaced knowingly.
          if (support::IsReplaceQuestion(box)) return support::ButtonLabelled(box, "Replace")->click();
          boxes << box.text();
          if (box.icon() != QMessageBox::Question) return;
          if (action == TAction::SignalWhileAsked) {
            form->EndBySignal();
            questionGoneBySignal = !box.isVisible();
          } else
            box.button(action == TAction::CloseAndGoOn ? QMessageBox::No : QMessageBox::Yes)->click();
        },
        Qt::Key_Return, 3);

    TMidRun mid;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&] {
      if (mid.Seen || !held || support::RunLines(form->edtLog->toPlainText()).size() < FailuresBeforeTheStop) return;
      mid = {true,
             form->Running(),
             form->btnTarget->text(),
             form->btnTarget->isEnabled(),
             form->edtSource->Enabled() || form->edtTarget->Enabled(),
             form->edtLog->isReadOnly()};
      switch (action) {
        case TAction::ClickStop: QTest::mouseClick(form->btnTarget, Qt::LeftButton); break;
        case TAction::SpaceOnStop: QTest::keyClick(form->btnTarget, Qt::Key_Space); break;
        case TAction::EnterOnStop: QTest::keyClick(form->btnTarget, Qt::Key_Return); break;
        case TAction::Escape:
          // The offscreen platform has no window manager to hand activation
          // back after the question before replacing, as a desktop does.
          form->activateWindow();
          QVERIFY(QTest::qWaitForWindowActive(form));
          QTest::keyClick(form->btnTarget, Qt::Key_Escape);
          break;
        case TAction::QuitKeyAndStop:
          form->activateWindow();
          QVERIFY(QTest::qWaitForWindowActive(form));
          QTest::keyClick(form->btnTarget, Qt::Key_Q, Qt::ControlModifier);
          break;
        case TAction::SecondClickOfADoubleClick: {
          const QPointF centre = QRectF(form->btnTarget->rect()).center();
          QMouseEvent second(QEvent::MouseButtonDblClick, centre, form->btnTarget->mapToGlobal(centre), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(form->btnTarget, &second);
          QMouseEvent release(QEvent::MouseButtonRelease, centre, form->btnTarget->mapToGlobal(centre), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier);
          QApplication::sendEvent(form->btnTarget, &release);
          break;
        }
        case TAction::CloseAndStop:
        case TAction::CloseAndGoOn:
        case TAction::SignalWhileAsked: form->close(); break;
        case TAction::Signal: form->EndBySignal(); break;
      }
      goOn.release();
    });
    watch.start();
    QSignalSpy ended(form, &window::TMainForm::RunEnded);
    QTest::mouseClick(form->btnTarget, Qt::LeftButton);
    QVERIFY(ended.wait(30000));
    watch.stop();

    QVERIFY(mid.Seen);
    QVERIFY(mid.Running);
    QCOMPARE(mid.StartCaption, QString("Sto&p"));
    QVERIFY(mid.StartEnabled);
    QVERIFY(!mid.FieldsEnabled);
    QVERIFY(mid.LogReadOnly);

    const bool asked = action == TAction::CloseAndStop || action == TAction::CloseAndGoOn ||
                       action == TAction::QuitKeyAndStop || action == TAction::SignalWhileAsked;
    QStringList expectedBoxes;
    if (asked) expectedBoxes << "A conversion is running. Stop it? The target is then left as it was.";
    if (!stops) expectedBoxes << "Conversion finished successfully";
    QCOMPARE(boxes, expectedBoxes);
    QCOMPARE(questionGoneBySignal, action == TAction::SignalWhileAsked);

    // Whatever happened, no temporary file is left; a finished run keeps
    // the old target as its backup.
    std::set<std::string> filesExpected = filesBefore;
    if (!stops) filesExpected.insert("target.vrb~");
    QCOMPARE(FilesIn(folder.Path()), filesExpected);
    const std::vector<std::uint8_t> target = support::ReadFile(folder / "target.vrb");
    if (stops)
      QVERIFY(target == OldTarget);
    else
      QCOMPARE(std::string(target.begin(), target.begin() + 8), std::string(" VRB_4.1"));

    if (closes) {
      QTRY_VERIFY(!alive);
      return;
    }
    QVERIFY(alive);
    QVERIFY(form->isVisible());
    const QStringList lines = support::RunLines(form->edtLog->toPlainText());
    QCOMPARE(lines.size(), FailuresBeforeTheStop + (stops ? 1 : 0));
    if (stops) QCOMPARE(lines.last(), QString::fromStdString(conversion::ConversionStoppedText(folder / "target.vrb")));
    QVERIFY(lines.first().startsWith("Movie num=1, "));
    // Back to how it was before Start.
    QVERIFY(!form->Running());
    QCOMPARE(form->btnTarget->text(), QString("St&art"));
    QVERIFY(form->btnTarget->isEnabled());
    QVERIFY(form->edtSource->Enabled() && form->edtTarget->Enabled());
    QVERIFY(form->edtLog->isReadOnly());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(form->pgbPictures->isHidden());
    QCOMPARE(form->lblTotals->isVisible(), !stops);
    delete form;
  }
};

QTEST_MAIN(TStopRunTest)
#include "stop_run_qtest.moc"
