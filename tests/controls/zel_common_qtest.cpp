/*
 * Checks which style names count as themed, and that the flag read through ThemesActive is fixed
 * by the first InitThemesActive call.
 */
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include "controls/ZelCommon.h"

class TZelCommonTest : public QObject {
  Q_OBJECT

private slots:
  void IsThemedStyle_data() {
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<bool>("themed");
    QTest::newRow("fusion") << "fusion" << true;
    QTest::newRow("classic windows") << "windows" << false;
    QTest::newRow("classic windows, capitalised") << "Windows" << false;
    QTest::newRow("windows vista") << "windowsvista" << true;
    QTest::newRow("a desktop theme") << "breeze" << true;
  }
  void IsThemedStyle() {
    QFETCH(QString, styleName);
    QFETCH(bool, themed);
    QCOMPARE(zel::IsThemedStyle(styleName), themed);
  }

  // The first check needs a process in which InitThemesActive has not run yet, so no earlier slot
  // may call it.
  void ThemesActiveFollowsStartStyleOnly() {
    QVERIFY(!zel::ThemesActive());  // not yet initialised
    const bool startedThemed = zel::IsThemedStyle(QApplication::style()->name());
    zel::InitThemesActive();
    QCOMPARE(zel::ThemesActive(), startedThemed);

    // A later change of style leaves the flag as it was set at start-up.
    QApplication::setStyle(QStyleFactory::create(startedThemed ? "windows" : "fusion"));
    // The style now set is of the opposite kind, so a second call that read it again would flip
    // the flag and fail the comparison.
    zel::InitThemesActive();
    QCOMPARE(zel::ThemesActive(), startedThemed);
  }
};

QTEST_MAIN(TZelCommonTest)
#include "zel_common_qtest.moc"
