// The window as it opens: where every control sits, how it follows a
// resize, its texts and its tab order.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include "controls/ZelCommon.h"
#include "project_version.h"
#include "window/application_identity.h"
#include "window/first_start.h"
#include "window/form_scale.h"
#include "window/main_form.h"

using window::TMainForm;

// Checks the opened main window against fixed pixel rectangles, minimum sizes, captions, starting
// state and focus order. initTestCase runs first and sets the application font to the design's
// size, on which the pixel numbers depend. Each test then builds its own TMainForm, so no resize
// or focus change carries over to the next. The two geometry tests share one table of columns and
// rows: one compares it with the opened window, the other with the window after several resizes.
class TMainFormTest : public QObject {
  Q_OBJECT

  static void AddGeometryColumns() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("design");  // at client size 345 x 296
    QTest::addColumn<bool>("right");    // anchored to the right edge
    QTest::addColumn<bool>("bottom");   // anchored to the bottom edge
  }
  // Values must follow the order and types of AddGeometryColumns. The anchors agree with the
  // margins: edtLog ends at 8 + 329 = 337 of 345 across and 168 + 121 = 289 of 296 down, and is
  // the one control that also grows downwards.
  static void AddGeometryRows() {
    QTest::newRow("lblSource") << "lblSource" << QRect(8, 44, 50, 13) << false << false;
    QTest::newRow("lblTarget") << "lblTarget" << QRect(8, 88, 251, 13) << false << false;
    QTest::newRow("lblInfo") << "lblInfo" << QRect(8, 8, 329, 29) << true << false;
    QTest::newRow("edtSource") << "edtSource" << QRect(8, 60, 329, 21) << true << false;
    QTest::newRow("edtTarget") << "edtTarget" << QRect(8, 104, 329, 21) << true << false;
    QTest::newRow("btnTarget") << "btnTarget" << QRect(8, 136, 75, 25) << false << false;
    QTest::newRow("edtLog") << "edtLog" << QRect(8, 168, 329, 121) << true << true;
    QTest::newRow("pgbPictures") << "pgbPictures" << QRect(91, 136, 246, 25) << true << false;
    // The same rectangle as pgbPictures. Both are hidden in a new window, but their geometry is
    // laid out and can be compared all the same.
    QTest::newRow("lblTotals") << "lblTotals" << QRect(91, 136, 246, 25) << true << false;
  }

  // The design size, except where the desktop font needs more: a label
  // grows to its caption, a field to the font's text height plus 8.
  static QSize DesignSizeAtFont(QWidget& control, QSize design) {
    if (auto* label = qobject_cast<QLabel*>(&control)) {
      // A wrapped label keeps the design width and can only grow in height.
      if (label->wordWrap()) return {design.width(), std::max(design.height(), label->heightForWidth(design.width()))};
      // expandedTo takes the larger value for each side: a 50 x 13 design with a 60 x 12 hint
      // gives 60 x 13.
      return design.expandedTo(label->sizeHint());
    }
    // The height is replaced, not just raised: text 13 pixels high gives 21, the height in the
    // table.
    if (qobject_cast<zel::TZelButtonEdit*>(&control)) return {design.width(), control.fontMetrics().height() + 8};
    return design;
  }

private slots:
  // The stored positions are those of the design font, 8 points.
  void initTestCase() {
    support::StartAsOnFirstRun();
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    // If the 8 point font had another text height, the pixel positions below would not apply; a
    // failure here keeps Qt Test from running the tests at all.
    QCOMPARE(QFontMetrics(font).height(), window::DesignTextHeight);
  }

  void GeometryAtDesignSize_data() {
    AddGeometryColumns();
    AddGeometryRows();
  }
  void GeometryAtDesignSize() {
    QFETCH(QString, name);
    QFETCH(QRect, design);
    TMainForm form;
    form.show();
    QCOMPARE(form.size(), QSize(345, 296));
    auto* control = form.findChild<QWidget*>(name);
    // QVERIFY leaves the test on failure, so a misspelt name never reaches the dereferences below.
    QVERIFY(control);
    QCOMPARE(control->pos(), design.topLeft());
    QCOMPARE(control->size(), DesignSizeAtFont(*control, design.size()));
  }

  void GeometryAfterResize_data() {
    AddGeometryColumns();
    AddGeometryRows();
  }
  void GeometryAfterResize() {
    QFETCH(QString, name);
    QFETCH(QRect, design);
    QFETCH(bool, right);
    QFETCH(bool, bottom);
    TMainForm form;
    form.show();
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    // Measured, not taken from the table, so that whatever the font added to the size cancels out
    // and only the growth is compared.
    const QSize atDesign = control->size();

    // Larger, smaller, then back to the design, which shows that resizing leaves no drift. For
    // edtLog, 500 x 420 is a growth of 155 x 124 and gives 484 x 245; 320 x 200 is -25 x -96 and
    // gives 304 x 25.
    for (const QSize client : {QSize(500, 420), QSize(320, 200), QSize(345, 296)}) {
      form.resize(client);
      QCOMPARE(form.size(), client);
      const QSize growth = client - QSize(345, 296);
      QCOMPARE(control->pos(), design.topLeft());
      QCOMPARE(control->width(), atDesign.width() + (right ? growth.width() : 0));
      QCOMPARE(control->height(), atDesign.height() + (bottom ? growth.height() : 0));
    }
  }

  // Check and Options concern the source catalog: beside its caption, they
  // keep their distance to the window's right edge.
  void SourceButtonsFollowTheRightEdge() {
    TMainForm form;
    form.show();
    // Options ends at 262 + 75 = 337, 8 pixels from the edge of a window 345 wide; Check ends 3
    // pixels before Options.
    const QRect check(184, 38, 75, 21), options(262, 38, 75, 21);
    for (const int width : {500, 320, 345}) {
      form.resize(width, 296);
      const QPoint moved(width - 345, 0);
      QCOMPARE(form.btnCheck->geometry(), check.translated(moved));
      QCOMPARE(form.btnOptions->geometry(), options.translated(moved));
      // The caption stays at the left while the buttons move, so the narrow width is the tight
      // case: at 320, Check starts at 184 - 25 = 159.
      QVERIFY(form.btnCheck->geometry().left() > form.lblSource->geometry().right());
    }
  }

  // Every caption fits, and no control covers another.
  void NothingOverlaps() {
    TMainForm form;
    form.show();
    // pgbPictures and lblTotals are left out because they share one rectangle and would count as
    // an overlap.
    const QStringList names{"lblInfo",   "lblSource", "edtSource", "lblTarget", "edtTarget",
                            "btnTarget", "edtLog",    "btnCheck",  "btnOptions"};
    for (const QString& first : names) {
      for (const QString& second : names) {
        // Comparing the names takes each pair once and skips a control paired with itself.
        if (first >= second) continue;
        const QRect a = form.findChild<QWidget*>(first)->geometry();
        const QRect b = form.findChild<QWidget*>(second)->geometry();
        QVERIFY2(!a.intersects(b), qPrintable(first + " overlaps " + second));
      }
    }
    // The progress bar, and after a run its totals, share Start's row, to its right.
    QVERIFY(form.pgbPictures->geometry().left() > form.btnTarget->geometry().right());
    QVERIFY(form.lblTotals->geometry().left() > form.btnTarget->geometry().right());
    for (QWidget* inside : {static_cast<QWidget*>(form.lblInfo), static_cast<QWidget*>(form.edtLog)})
      QVERIFY(form.rect().contains(inside->geometry()));
  }

  // The design's minimum, widened where this font's widest fixed caption needs more.
  void MinimumSizeIsKept() {
    TMainForm form;
    form.show();
    // The caption plus a margin of 8 on either side. It decides the minimum only when wider than
    // 276 pixels, since 276 + 16 = 292.
    const int captionWidth = form.lblTarget->sizeHint().width() + 8 + 8;
    const QSize minimum(std::max(292, captionWidth), 167);
    form.resize(100, 50);
    QCOMPARE(form.size(), minimum);
    form.resize(250, 300);
    // Width and height are limited separately: 250 is raised to the minimum, while 300 is above
    // 167 and stays.
    QCOMPARE(form.size(), QSize(minimum.width(), 300));
    // The constant remains 292 x 167 even where the caption makes the form's actual minimum wider.
    QCOMPARE(TMainForm::MinimumClientSize, QSize(300 - 8, 196 - 29));
  }

  // As the design has them; the letter after '&' is underlined, and Alt
  // with it reaches the control.
  void Captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("mnemonic");
    QTest::newRow("lblSource") << "lblSource"
                               << "Source file"
                               << "S";
    QTest::newRow("lblTarget") << "lblTarget"
                               << "Target file (can be the same, but not recommended)"
                               << "T";
    QTest::newRow("lblInfo") << "lblInfo"
                             << "This program converts all linked pictures of a catalog to stored pictures"
                             << "";
    QTest::newRow("btnTarget") << "btnTarget"
                               << "Start"
                               << "A";
    QTest::newRow("btnCheck") << "btnCheck"
                              << "Check"
                              << "C";
    QTest::newRow("btnOptions") << "btnOptions" << QString::fromUtf8("Options\u2026") << "O";
  }
  void Captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, mnemonic);
    TMainForm form;
    // Reading the "text" property lets labels and buttons go through the same code without a cast.
    const QObject* control = form.findChild<QObject*>(name);
    QVERIFY(control);
    const QString text = control->property("text").toString();
    // remove() changes the string it is called on, so it works on a copy; the marker is still
    // needed in text below.
    QCOMPARE(QString(text).remove('&'), caption);
    const qsizetype marker = text.indexOf('&');
    // With "St&art" the marker is at 2 and the letter at 3 gives "A". Without a marker the result
    // is a null string, which compares equal to the empty one in the table.
    QCOMPARE(marker < 0 ? QString() : text.mid(marker + 1, 1).toUpper(), mnemonic);
  }

  void Window() {
    TMainForm form;
    QCOMPARE(form.windowTitle(), QString("Images import for Vornique Reelbook"));
    QCOMPARE(QApplication::applicationName(), QString("import_images"));
    QCOMPARE(QApplication::applicationVersion(), QString(IMAGES_IMPORT_VERSION));
    // Read before show(), so this is the position the form gave itself, before a window manager
    // could move it.
    QCOMPARE(form.pos(), QPoint(471, 334));
    QCOMPARE(form.backgroundRole(), QPalette::Button);
    // The program's own picture in every size the desktop asks for.
    QList<QSize> sizes;
    for (const int size : {16, 32, 48, 64, 128, 256}) sizes << QSize(size, size);
    // The lists are compared in order, so the icon must report its sizes from smallest to largest.
    QCOMPARE(form.windowIcon().availableSizes(), sizes);
  }

  void StartsEmpty() {
    TMainForm form;
    // Needed for the scroll bar checks: isVisible() is false for a child as long as its window is
    // not shown.
    form.show();
    QVERIFY(form.edtSource->Text().isEmpty());
    QVERIFY(form.edtTarget->Text().isEmpty());
    QVERIFY(form.edtLog->toPlainText().isEmpty());
    QVERIFY(form.edtLog->isReadOnly());
    QCOMPARE(form.edtLog->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form.edtLog->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.edtLog->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Both bars stand even over an empty log.
    QVERIFY(form.edtLog->verticalScrollBar()->isVisible());
    QVERIFY(form.edtLog->horizontalScrollBar()->isVisible());
    // isHidden() tells that the control itself is hidden, whatever the state of its window.
    QVERIFY(form.pgbPictures->isHidden());
    QVERIFY(form.lblTotals->isHidden());
    QVERIFY(form.btnTarget->isEnabled());
    for (zel::TZelButtonEdit* field : {form.edtSource, form.edtTarget}) {
      QVERIFY(field->TabStop());
      // This is the unscaled glyph; it grows in whole multiples with larger text, so the size
      // holds for the design font.
      QCOMPARE(field->ButtonGlyph().size(), QSize(17, 12));
      QVERIFY(!field->InnerButton()->icon().isNull());
    }
  }

  void TabOrder() {
    TMainForm form;
    form.show();
    // Without an active window, focusWidget() returns null and the keys below would have no
    // receiver.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtSource->setFocus();
    // Focus given to the field must arrive at its inner edit, where typing goes.
    QCOMPARE(QApplication::focusWidget(), form.edtSource->InnerEdit());
    for (QWidget* next : {static_cast<QWidget*>(form.edtTarget->InnerEdit()), static_cast<QWidget*>(form.btnTarget),
                          static_cast<QWidget*>(form.edtLog)}) {
      // The key goes to whatever has the focus now, so each step starts where the last ended. The
      // folder buttons are no stops: Tab goes from the source edit straight to the target edit.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }
};

QTEST_MAIN(TMainFormTest)
#include "main_form_qtest.moc"
