// The run's thread: everything the run reports reaches the window, in
// order, however slowly the window takes it; a window that is busy gets one
// notice, not one per line; Stop is heard between pictures.

#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <atomic>

#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/conversion_thread.h"

namespace {

// Gives movies numbered from 1 to count whose pictures, "missing1.jpg" and so on, the tests never
// write to disk. Each one therefore fails when its picture is looked for, which gives the run a
// predictable line to report.
std::vector<support::TMovieFixture> MissingPictures(int count) {
  std::vector<support::TMovieFixture> movies;
  for (int i = 1; i <= count; ++i) {
    support::TMovieFixture movie;
    movie.Number = i;
    movie.Picture = "missing" + std::to_string(i) + ".jpg";
    movies.push_back(movie);
  }
  return movies;
}

}  // namespace

class TConversionThreadTest : public QObject {
  Q_OBJECT

private slots:
  void BusyWindowGetsOneNotice() {
    constexpr int Failures = 20000;
    support::TTempFolder folder;
    folder.Write("source.vrb", support::Catalog41(MissingPictures(Failures)));
    window::TConversionThread thread;
    std::atomic<int> notices = 0;
    // The direct connection runs the counter in the thread that emits the signal. A queued one
    // would wait for this thread's event loop, which stands still during the sleep below, and
    // would count nothing; the counter is atomic because two threads use it.
    connect(
        &thread, &window::TConversionThread::ReportsReady, this, [&] { ++notices; }, Qt::DirectConnection);
    QSignalSpy ended(&thread, &window::TConversionThread::Ended);
    std::atomic<bool> through = false;
    // Wraps the real run only to set the flag once it has returned, so the test learns of it
    // without handling events.
    thread.Start({window::TRunRequest::TKind::Convert, folder / "source.vrb", folder / "target.vrb", {}},
                 [&](const window::TRunRequest& request, const conversion::TConversionEvents& events) {
                   const conversion::TConversionTotals totals = window::PerformRun(request, events);
                   through = true;
                   return totals;
                 });
    // The window does not look meanwhile: the run goes through waiting for nobody.
    for (int waited = 0; !through && waited < 120000; waited += 10) QThread::msleep(10);
    QVERIFY(through);
    QCOMPARE(notices.load(), 1);
    QVERIFY(ended.wait(60000));

    const window::TRunReports reports = thread.TakeReports();
    QCOMPARE(reports.Lines.size(), Failures);
    for (int i = 0; i < Failures; ++i) QVERIFY(reports.Lines[i].startsWith(QString("Movie num=%1, ").arg(i + 1)));
    // Lines pile up, but of the progress only the latest pair is kept.
    QVERIFY(reports.Progress == std::make_pair(Failures, Failures));
    QVERIFY(thread.Outcome().Totals);
    QCOMPARE(thread.Outcome().Totals->Failed, Failures);
    QVERIFY(support::FileExists(folder / "target.vrb"));
  }

  // Asked between pictures: a stop before the third leaves the target
  // uncreated, and the outcome says so.
  void StopBetweenPictures() {
    support::TTempFolder folder;
    folder.Write("source.vrb", support::Catalog41(MissingPictures(5)));
    window::TConversionThread thread;
    QSignalSpy ended(&thread, &window::TConversionThread::Ended);
    thread.Start({window::TRunRequest::TKind::Convert, folder / "source.vrb", folder / "target.vrb", {}},
                 [&](const window::TRunRequest& request, const conversion::TConversionEvents& events) {
                   conversion::TConversionEvents stopping = events;
                   stopping.Progress = [&](int done, int total) {
                     // Called on the run's own thread from within its progress report, so the stop
                     // falls at a fixed point and does not depend on timing.
                     if (done == 2) thread.RequestStop();
                     events.Progress(done, total);
                   };
                   return window::PerformRun(request, stopping);
                 });
    QVERIFY(thread.Running());
    QVERIFY(ended.wait(30000));
    QVERIFY(!thread.Running());
    // A stopped run has no totals; its outcome carries the text in Stopped instead.
    QVERIFY(!thread.Outcome().Totals);
    QCOMPARE(QString::fromStdString(thread.Outcome().Stopped),
             QString::fromStdString(conversion::ConversionStoppedText(folder / "target.vrb", false)));
    QCOMPARE(thread.TakeReports().Lines.size(), 3);
    QVERIFY(!support::FileExists(folder / "target.vrb"));
  }
};

QTEST_MAIN(TConversionThreadTest)
#include "conversion_thread_qtest.moc"
