/*
 * Drives a button edit through its inner line edit and inner tool button, and checks layout, text,
 * focus and the two handlers. Tests that need a shown window build their own TWindow, so focus and
 * handlers never carry over from one test or data row to the next. The slots ending in _data
 * supply rows, and Qt Test runs the slot of the same name once for each. Tests that read the focus
 * widget first wait for the window to become active, since QApplication reports none before that.
 */
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <tuple>
#include <vector>

#include "controls/ZelButtonEdit.h"
#include "controls/ZelCommon.h"

using zel::TZelButtonEdit;

namespace {

// A window with an edit before and after the control, so that Tab has
// somewhere to come from and go to.
struct TWindow {
  // Creation order is also Qt's default Tab order, so the three must be created as Before,
  // Control, After for the Tab test to hold.
  TWindow() : Before(new QLineEdit(&Form)), Control(new TZelButtonEdit(&Form)), After(new QLineEdit(&Form)) {
    auto* layout = new QVBoxLayout(&Form);
    layout->addWidget(Before);
    layout->addWidget(Control);
    layout->addWidget(After);
    Form.resize(200, 100);
    Form.show();
    Form.activateWindow();
  }
  // Declared first so that it exists when the children take it as parent. It owns them and deletes
  // them with itself, so the raw pointers below need no cleanup.
  QWidget Form;
  QLineEdit* Before;
  TZelButtonEdit* Control;
  QLineEdit* After;
};

}  // namespace

class TZelButtonEditTest : public QObject {
  Q_OBJECT

private slots:
  // Qt Test runs this slot before the tests, so the theme flag is already set when Look compares
  // the button with it.
  void initTestCase() { zel::InitThemesActive(); }

  void Look() {
    TWindow window;
    TZelButtonEdit& control = *window.Control;
    QCOMPARE(control.InnerButton()->autoRaise(), zel::ThemesActive());
    QCOMPARE(control.focusPolicy(), Qt::NoFocus);
    QCOMPARE(control.InnerButton()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(control.height(), control.fontMetrics().height() + 8);

    // The button sits at the right edge, 18 wide, full height; the edit fills the rest.
    const QRect inside = control.contentsRect();
    const QRect button = control.InnerButton()->geometry();
    const QRect edit = control.InnerEdit()->geometry();
    QCOMPARE(button.width(), 18);
    // QRect::right() is the last column inside the rectangle. With contents in columns 0 to 181,
    // the button takes 164 to 181 and the edit must end at 163, hence the + 1 below.
    QCOMPARE(button.right(), inside.right());
    QCOMPARE(button.top(), inside.top());
    QCOMPARE(button.bottom(), inside.bottom());
    QCOMPARE(edit.left(), inside.left());
    QCOMPARE(edit.right() + 1, button.left());
    QCOMPARE(edit.top(), inside.top());
    QCOMPARE(edit.bottom(), inside.bottom());
    QVERIFY(!control.InnerEdit()->hasFrame());
  }

  // The whole glyph, unscaled, in the middle of the button.
  void GlyphDrawnAtItsSize() {
    TWindow window;
    // The red and green steps peak at 240 and 220, so no channel overflows and each pixel has its
    // own colour. A glyph shifted, scaled or cropped would therefore not match.
    QImage pattern(17, 12, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
      for (int x = 0; x < pattern.width(); ++x) pattern.setPixel(x, y, qRgb(x * 15, y * 20, 200));
    window.Control->SetButtonGlyph(QPixmap::fromImage(pattern));
    QCOMPARE(window.Control->ButtonGlyph().size(), QSize(17, 12));

    QToolButton& button = *window.Control->InnerButton();
    const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect place(QPoint(), pattern.size());
    // Centring rounds in whole pixels: a button 18 wide has its centre at column 8, so the 17
    // columns of the glyph land on 0 to 16 and column 17 stays free.
    place.moveCenter(button.rect().center());
    QCOMPARE(shown.copy(place), pattern);
  }

  void HeightFollowsFont() {
    TZelButtonEdit control;
    QFont font = control.font();
    font.setPixelSize(30);
    control.setFont(font);
    QCOMPARE(control.height(), QFontMetrics(font).height() + 8);
  }

  void OnChangeSenderIsControl() {
    TWindow window;
    std::vector<QObject*> senders;
    window.Control->OnChange = [&](QObject* sender) { senders.push_back(sender); };
    QTest::keyClicks(window.Control->InnerEdit(), "ab");
    QCOMPARE(window.Control->Text(), QString("ab"));
    // One call per typed character. The extra parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    QCOMPARE(senders, (std::vector<QObject*>{window.Control, window.Control}));

    // Text set from code reports a change just as typing does, once for the whole string, which
    // brings the count from 2 to 3.
    window.Control->SetText("cover.vrb");
    QCOMPARE(window.Control->InnerEdit()->text(), QString("cover.vrb"));
    QCOMPARE(senders.size(), 3u);
  }

  // With OnChange left unassigned, a change of text must still go through.
  void ChangeWithoutHandler() {
    TZelButtonEdit control;
    control.SetText("x");
    QCOMPARE(control.Text(), QString("x"));
  }

  void TabStop_data() {
    QTest::addColumn<bool>("tabStop");
    QTest::newRow("tab stop") << true;
    QTest::newRow("no tab stop") << false;
  }
  void TabStop() {
    QFETCH(bool, tabStop);
    TWindow window;
    QVERIFY(QTest::qWaitForWindowActive(&window.Form));
    window.Control->SetTabStop(tabStop);
    QCOMPARE(window.Control->TabStop(), tabStop);
    window.Before->setFocus();
    QTest::keyClick(window.Before, Qt::Key_Tab);
    QWidget* expected = tabStop ? static_cast<QWidget*>(window.Control->InnerEdit()) : window.After;
    QCOMPARE(QApplication::focusWidget(), expected);
  }

  // The button pressed with the mouse, or from the edit with Alt+Down or F4.
  void ButtonClick_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("handlerAssigned");
    QTest::addColumn<int>("key");  // 0: a mouse click on the button
    QTest::addColumn<int>("modifiers");
    // Three ways to press times three states give nine rows.
    const std::vector<std::tuple<const char*, int, int>> presses = {
        {"click", 0, Qt::NoModifier}, {"Alt+Down", Qt::Key_Down, Qt::AltModifier}, {"F4", Qt::Key_F4, Qt::NoModifier}};
    for (const auto& [name, key, modifiers] : presses) {
      QTest::addRow("%s: enabled, with handler", name) << true << true << key << modifiers;
      QTest::addRow("%s: enabled, no handler", name) << true << false << key << modifiers;
      QTest::addRow("%s: disabled, with handler", name) << false << true << key << modifiers;
    }
  }
  void ButtonClick() {
    QFETCH(bool, enabled);
    QFETCH(bool, handlerAssigned);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TWindow window;
    QVERIFY(QTest::qWaitForWindowActive(&window.Form));
    TZelButtonEdit& control = *window.Control;
    window.Before->setFocus();

    // Focus is recorded during the call, which shows that the edit already has it when the handler
    // runs and not just afterwards.
    struct TCall {
      QObject* Sender;
      QWidget* Focus;
    };
    std::vector<TCall> calls;
    if (handlerAssigned)
      control.OnButtonClick = [&](QObject* sender) { calls.push_back({sender, QApplication::focusWidget()}); };
    control.SetEnabled(enabled);
    QCOMPARE(control.Enabled(), enabled);
    QCOMPARE(control.InnerButton()->isEnabled(), enabled);
    QCOMPARE(control.InnerEdit()->isEnabled(), enabled);

    // The key goes straight to the inner edit although Before has the focus, so the press itself
    // has to move the focus.
    if (key)
      QTest::keyClick(control.InnerEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
      QTest::mouseClick(control.InnerButton(), Qt::LeftButton);

    // A disabled control neither calls the handler nor takes the focus from Before.
    if (!enabled) {
      QVERIFY(calls.empty());
      QCOMPARE(QApplication::focusWidget(), window.Before);
      return;
    }
    QCOMPARE(QApplication::focusWidget(), control.InnerEdit());
    if (handlerAssigned) {
      // QCOMPARE returns from the test on failure, so calls[0] is read only when it exists.
      QCOMPARE(calls.size(), 1u);
      // The sender here is the inner button, whereas OnChange passes the control itself.
      QCOMPARE(calls[0].Sender, control.InnerButton());
      QCOMPARE(calls[0].Focus, control.InnerEdit());
    }
  }

  void ReenabledControlWorksAgain() {
    TWindow window;
    int clicks = 0;
    window.Control->OnButtonClick = [&](QObject*) { ++clicks; };
    window.Control->SetEnabled(false);
    window.Control->SetEnabled(true);
    QTest::mouseClick(window.Control->InnerButton(), Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QVERIFY(window.Control->InnerEdit()->isEnabled());
  }
};

QTEST_MAIN(TZelButtonEditTest)
#include "zel_button_edit_qtest.moc"
