// The window at the fonts desktops use: no control covers another, every
// caption can be read whole, and the log takes what the window grows. CTest
// runs it once more on a screen that doubles every size (QT_SCALE_FACTOR=2).

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "controls/ZelCommon.h"
#include "window/application_identity.h"
#include "window/main_form.h"
#include "window/progress_display.h"

using window::TMainForm;

namespace {

QString Describe(const QWidget& control) {
  const QRect r = control.geometry();
  return QString("%1 at %2,%3 %4x%5").arg(control.objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every caption is wholly inside its control, and every control inside the window.
void ExpectCaptionsVisible(const TMainForm& form) {
  for (const QLabel* label : {form.lblInfo, form.lblSource, form.lblTarget}) {
    const QString what = Describe(*label) + " for \"" + label->text() + "\"";
    if (label->wordWrap())
      QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(what));
    else
      QVERIFY2(label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height(),
               qPrintable(what));
  }
  for (const QPushButton* button : {form.btnTarget, form.btnCheck, form.btnOptions}) {
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const QString shown = QString(button->text()).remove('&');
    QVERIFY2(button->fontMetrics().horizontalAdvance(shown) + 2 * margin <= button->width(),
             qPrintable(Describe(*button)));
    QVERIFY2(button->fontMetrics().height() <= button->height(), qPrintable(Describe(*button)));
  }
  for (const zel::TZelButtonEdit* field : {form.edtSource, form.edtTarget}) {
    QVERIFY2(field->InnerEdit()->fontMetrics().height() <= field->InnerEdit()->height(), qPrintable(Describe(*field)));
    // The folder grows with the text, in whole pixels, and fits its button.
    const int factor = std::max(1, int(std::lround(form.fontMetrics().height() / 13.0)));
    QCOMPARE(field->ButtonGlyph().size(), QSize(17, 12) * factor);
    const QRect button = field->InnerButton()->rect();
    QVERIFY2(button.width() >= 17 * factor && button.height() >= 12 * factor, qPrintable(Describe(*field)));
  }
  // The longest progress text a catalog of thousands of pictures shows.
  const QString progress = window::ProgressText(15000, 15000, QLocale(QLocale::English, QLocale::UnitedStates));
  QVERIFY2(form.pgbPictures->fontMetrics().horizontalAdvance(progress) <= form.pgbPictures->width(),
           qPrintable(Describe(*form.pgbPictures)));
  for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    QVERIFY2(form.rect().contains(control->geometry()), qPrintable(Describe(*control) + " leaves the window"));
}

// The totals beside Start: wholly shown, wrapped where they need it; a text
// that the space cannot hold at all is cut with an ellipsis and shown whole
// in the tooltip.
void ExpectTotalsShown(const TMainForm& form, const QString& totals, bool mayBeCut) {
  const QLabel& label = *form.lblTotals;
  const QString what = Describe(label) + " for \"" + label.text() + "\"";
  QVERIFY2(label.isVisible(), qPrintable(what));
  const int needed = label.wordWrap() ? label.heightForWidth(label.width()) : label.sizeHint().height();
  const int neededWidth = label.wordWrap() ? 0 : label.sizeHint().width();
  QVERIFY2(needed <= label.height() && neededWidth <= label.width(), qPrintable(what));
  if (label.text() == totals) {
    QVERIFY2(label.toolTip().isEmpty(), qPrintable(what));
    return;
  }
  QVERIFY2(mayBeCut, qPrintable(what + " is cut"));
  QCOMPARE(label.toolTip(), totals);
  QVERIFY2(label.text().endsWith(QChar(0x2026)) && totals.startsWith(label.text().chopped(1)), qPrintable(what));
}

// Where a first start puts the window: wholly on the screen where it fits
// there (along each side), else from the screen's first pixel on.
void ExpectOnScreen(const TMainForm& form) {
  const QRect screen = form.screen()->availableGeometry();
  const QRect frame = form.frameGeometry();
  const QString what = QString("window at %1,%2 %3x%4 on a screen of %5x%6")
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(screen.width())
                           .arg(screen.height());
  if (frame.width() <= screen.width())
    QVERIFY2(frame.left() >= screen.left() && frame.right() <= screen.right(), qPrintable(what));
  else
    QVERIFY2(frame.left() == screen.left(), qPrintable(what));
  if (frame.height() <= screen.height())
    QVERIFY2(frame.top() >= screen.top() && frame.bottom() <= screen.bottom(), qPrintable(what));
  else
    QVERIFY2(frame.top() == screen.top(), qPrintable(what));
}

void ExpectNoOverlaps(const TMainForm& form) {
  const QList<QWidget*> controls = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (const QWidget* first : controls) {
    for (const QWidget* second : controls) {
      if (first >= second) continue;
      // The progress bar and the totals take turns in one place.
      const QSet<QString> pair{first->objectName(), second->objectName()};
      if (pair == QSet<QString>{"pgbPictures", "lblTotals"}) continue;
      QVERIFY2(!first->geometry().intersects(second->geometry()),
               qPrintable(Describe(*first) + " overlaps " + Describe(*second)));
    }
  }
}

}  // namespace

class TFormFontsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    window::InitApplicationIdentity();
    zel::InitThemesActive();
  }

  void Layout_data() {
    QTest::addColumn<int>("points");
    for (const int points : {8, 9, 11, 14, 18}) QTest::addRow("%d pt", points) << points;
  }
  void Layout() {
    QFETCH(int, points);
    QFont font = QApplication::font();
    font.setPointSize(points);
    QApplication::setFont(font);
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The environment's scale factor took effect.
    QCOMPARE(form.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    QCOMPARE(form.edtLog->font().pointSize(), points);
    ExpectOnScreen(form);

    const QSize opened = form.size();
    const QSize log = form.edtLog->size();
    const int fieldWidth = form.edtSource->width();
    const QSize growth(160, 120);
    // At the design's minimum height the log has no room left, as designed;
    // the narrowest window still shows every caption.
    // What a catalog from another system can make the totals say.
    const QString longTotals = "5 pictures stored, 10 failed, 5 found by name rules";
    const QString longestTotals =
        "15,000 pictures stored, 15,000 failed, 15,000 found by name rules, 15,000 values "
        "emptied; catalog damaged at byte 2,147,483,647 of 2,147,483,648";
    for (const QSize size : {opened, QSize(form.minimumWidth(), opened.height()), opened + growth}) {
      form.resize(size);
      QCOMPARE(form.size(), size);
      ExpectNoOverlaps(form);
      ExpectCaptionsVisible(form);
      for (const QString& totals : {longTotals, longestTotals}) {
        form.ShowTotals(totals.toStdString());
        ExpectNoOverlaps(form);
        ExpectTotalsShown(form, totals, totals == longestTotals);
      }
      // Once shown, the totals follow the window's width.
      form.resize(size + QSize(1, 0));
      form.resize(size);
      ExpectNoOverlaps(form);
      ExpectTotalsShown(form, longestTotals, true);
      form.lblTotals->hide();
    }
    QCOMPARE(form.edtLog->size(), log + growth);
    QCOMPARE(form.edtSource->width(), fieldWidth + growth.width());
    QCOMPARE(form.edtTarget->width(), fieldWidth + growth.width());
  }
};

QTEST_MAIN(TFormFontsTest)
#include "form_fonts_qtest.moc"
