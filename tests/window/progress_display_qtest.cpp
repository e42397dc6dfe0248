/*
 * Drives a progress display through counted steps and checks what its bar shows: the text, the
 * estimated time left, whether it is visible and how often it repaints. The text rules and the
 * throttle are also tested on their own, with times and widths passed in, so those results do not
 * hang on the real clock or the bar's size. In the widget tests a window owns the bar and the
 * display borrows it by reference. The display is declared after the window, so it ends first,
 * while its bar still exists.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QProgressBar>
#include <QtTest>
#include <chrono>
#include <vector>

#include "window/progress_display.h"

Q_DECLARE_METATYPE(std::vector<qint64>)
Q_DECLARE_METATYPE(std::vector<bool>)

namespace {

// An event filter sees an event before the widget it is installed on, so a paint is counted
// whoever asked for it.
class TPaintCounter : public QObject {
public:
  int Paints = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    // The base class returns false, which lets the event go on to the widget; true would swallow
    // the paint.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

class TProgressDisplayTest : public QObject {
  Q_OBJECT

private slots:
  void Throttle_data() {
    QTest::addColumn<std::vector<qint64>>("times");
    QTest::addColumn<std::vector<bool>>("due");
    QTest::newRow("first call paints") << std::vector<qint64>{0} << std::vector<bool>{true};
    QTest::newRow("first call late") << std::vector<qint64>{5000} << std::vector<bool>{true};
    // 49 is one short of the interval and 50 meets it, so the bound is inclusive; 99 and 100
    // repeat this from the paint at 50.
    QTest::newRow("fast calls wait for the interval")
        << std::vector<qint64>{0, 10, 49, 50, 60, 99, 100}
        << std::vector<bool>{true, false, false, true, false, false, true};
    // A fixed grid of 50 ms would let 110 through, since 100 has passed. Counted from the paint at
    // 70, 110 is only 40 ms on and waits, while 120 is due.
    QTest::newRow("interval counts from the last paint")
        << std::vector<qint64>{0, 70, 110, 120} << std::vector<bool>{true, true, false, true};
  }
  void Throttle() {
    QFETCH(std::vector<qint64>, times);
    QFETCH(std::vector<bool>, due);
    window::TIntervalThrottle throttle(50);
    // One throttle serves the whole row, as an answer depends on the last call that was due.
    for (std::size_t i = 0; i < times.size(); ++i)
      QVERIFY2(throttle.Due(times[i]) == due[i], qPrintable(QString("call at %1 ms").arg(times[i])));
  }

  void ShowsStepsAndHidesAtEnd() {
    QWidget window;
    auto* bar = new QProgressBar(&window);
    // A child not hidden would appear together with its window, and the visibility check below
    // would prove nothing about Step.
    bar->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
      // The inner block ends the display before the last check, which expects the bar hidden once
      // the display is gone.
      window::TProgressDisplay display(*bar);
      display.Step(0, 3);
      QVERIFY(bar->isVisible());
      QCOMPARE(bar->text(), QString("0 of 3 pictures"));
      // Follows the first step at once, yet the full count must show: the throttle may not hold
      // back the last step.
      display.Step(3, 3);
      QCOMPARE(bar->text(), QString("3 of 3 pictures"));
    }
    QVERIFY(bar->isHidden());
  }

  // Large counts are grouped as the bar's locale groups digits.
  void TextFollowsTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "8,474 of 15,000 pictures";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "8.474 of 15.000 pictures";
    QTest::newRow("C") << QLocale::c() << "8474 of 15000 pictures";
  }
  void TextFollowsTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(window::ProgressText(8474, 15000, locale), text);
    QWidget window;
    auto* bar = new QProgressBar(&window);
    bar->setLocale(locale);
    window.show();
    window::TProgressDisplay display(*bar);
    display.Step(8474, 15000);
    QCOMPARE(bar->text(), text);
  }

  // Once a picture is through, the time left is extrapolated from the time
  // since the first step.
  void ShowsTheTimeLeft() {
    QWidget window;
    auto* bar = new QProgressBar(&window);
    bar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    bar->resize(400, 25);
    window.show();
    window::TProgressDisplay display(*bar);
    display.Step(0, 4, 0);
    QCOMPARE(bar->text(), QString("0 of 4 pictures"));
    // One picture took 3000 ms and three remain: 3 * 3000 = 9000 ms, shown as 0:09.
    display.Step(1, 4, 3000);
    QCOMPARE(bar->text(), QString("1 of 4 pictures, 0:09 left"));
    // Three pictures in 3100 ms leave about 1033 ms for the last one; 0:02 shows that a part of a
    // second rounds up.
    display.Step(3, 4, 3100);
    QCOMPARE(bar->text(), QString("3 of 4 pictures, 0:02 left"));
    display.Step(4, 4, 4000);
    QCOMPARE(bar->text(), QString("4 of 4 pictures"));
  }

  // A bar too narrow for the whole text drops the word, then the time left.
  void FitsTheBar_data() {
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "8,474 of 15,000 pictures, 1:02:05 left";
    QTest::newRow("without the word") << "8,474 of 15,000, 1:02:05 left";
    QTest::newRow("without the time left") << "8,474 of 15,000 pictures";
  }
  void FitsTheBar() {
    QFETCH(QString, shown);
    const QFontMetrics metrics(QApplication::font());
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const auto left = std::chrono::seconds(3725);
    // The width is exactly that of the expected text, so a text that just fits must be taken and
    // any longer form passed over.
    QCOMPARE(window::FittedProgressText(8474, 15000, locale, left, metrics, metrics.horizontalAdvance(shown)), shown);
  }

  // A run without linked pictures: a bar over an empty range would be Qt's
  // busy indicator, which promises work that never comes.
  void NothingToCountKeepsTheBarHidden() {
    QWidget window;
    auto* bar = new QProgressBar(&window);
    bar->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window::TProgressDisplay display(*bar);
    display.Step(0, 0);
    QVERIFY(bar->isHidden());
  }

  // Painted right away, without the event loop, but not for every step.
  void PaintsAtMostTwentyTimesASecond() {
    QWidget window;
    auto* bar = new QProgressBar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Delivers the paints still pending from showing the window before the counter is installed;
    // they would spoil the exact count of 1 below.
    QCoreApplication::processEvents();
    TPaintCounter counter;
    bar->installEventFilter(&counter);

    const int total = 20000;
    QElapsedTimer clock;
    clock.start();
    window::TProgressDisplay display(*bar);
    display.Step(0, total);
    QCOMPARE(counter.Paints, 1);
    for (int done = 1; done < total; ++done) display.Step(done, total);
    display.Step(total, total);
    const qint64 elapsed = clock.elapsed();

    QVERIFY(counter.Paints >= 2);  // the first and the last
    // One paint for each whole interval, plus the first and the last, which need not wait: at 50
    // ms, a run of 120 ms may paint 120 / 50 + 2 = 4 times.
    QVERIFY2(counter.Paints <= elapsed / window::TProgressDisplay::RepaintIntervalMs + 2,
             qPrintable(QString("%1 paints in %2 ms").arg(counter.Paints).arg(elapsed)));
  }
};

QTEST_MAIN(TProgressDisplayTest)
#include "progress_display_qtest.moc"
