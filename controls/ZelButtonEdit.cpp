/*
 * Puts a frameless line edit and a narrow tool button inside one sunken frame, so the pair acts as
 * a single input field. Text changes and button clicks leave through two callbacks, either of
 * which may be unset. Key presses in the edit pass through the event filter first, where the
 * opening keys run the same handler as a mouse click. The height is derived from the frame's font
 * and fixed again whenever that font changes.
 */
#include "controls/ZelButtonEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include "controls/ZelCommon.h"

namespace zel {

namespace {
constexpr int ButtonWidth = 18;
// The gap, in the edit's background colour, between its text and the frame.
constexpr int EditSpacing = 1;

// The keypad flag is masked out so that Alt+Down also works from the numeric keypad. The remaining
// modifiers must match exactly: Ctrl+Alt+Down and Alt+F4 are not taken.
bool OpensButton(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Down && modifiers == Qt::AltModifier) ||
         (key.key() == Qt::Key_F4 && modifiers == Qt::NoModifier);
}

// Draws its glyph at the glyph's own size: the style would shrink it to
// fit its margins, which leave little of an 18-pixel button.
class TGlyphButton : public QToolButton {
public:
  using QToolButton::QToolButton;

protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // With the icon emptied, the style paints only the button itself; the glyph is drawn over it
    // below.
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    if (icon().isNull()) return;
    const QPixmap glyph = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    QRect place(QPoint(), iconSize());
    place.moveCenter(rect().center());
    if (isDown()) place.translate(1, 1);
    painter.drawPixmap(place, glyph);
  }
};

}  // namespace

TZelButtonEdit::TZelButtonEdit(QWidget* parent)
    : QFrame(parent), Edit(new QLineEdit(this)), Button(new TGlyphButton(this)) {
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  Edit->setFrame(false);
  Edit->setTextMargins(EditSpacing, EditSpacing, EditSpacing, EditSpacing);
  Edit->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(Edit);

  Button->setFixedWidth(ButtonWidth);
  Button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setCursor(Qt::ArrowCursor);
  // Read once, here: a control created before InitThemesActive ran gets a raised button and keeps
  // it.
  Button->setAutoRaise(ThemesActive());

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Edit);
  layout->addWidget(Button);

  // Key events go to the focused edit, not to this frame, so they have to be caught there.
  Edit->installEventFilter(this);
  connect(Edit, &QLineEdit::textChanged, this, &TZelButtonEdit::EditChange);
  connect(Button, &QToolButton::clicked, this, &TZelButtonEdit::ButtonClick);

  setFixedHeight(AutoHeight());
}

QString TZelButtonEdit::ButtonHint() const { return Button->toolTip(); }
void TZelButtonEdit::SetButtonHint(const QString& hint) { Button->setToolTip(hint); }

QPixmap TZelButtonEdit::ButtonGlyph() const { return Glyph; }
void TZelButtonEdit::SetButtonGlyph(const QPixmap& glyph) {
  Glyph = glyph;
  // A null glyph gives a null icon, and the button is then painted bare.
  Button->setIcon(QIcon(glyph));
  Button->setIconSize(glyph.size());
}

bool TZelButtonEdit::Enabled() const { return isEnabled(); }
// The children are switched explicitly as well. Qt keeps an explicitly disabled child disabled
// when only its parent is enabled again, so undo SetEnabled(false) with SetEnabled(true), not with
// plain setEnabled.
void TZelButtonEdit::SetEnabled(bool value) {
  setEnabled(value);
  Button->setEnabled(value);
  Edit->setEnabled(value);
}

bool TZelButtonEdit::TabStop() const { return Edit->focusPolicy() == Qt::StrongFocus; }
// Without a tab stop the edit can still be clicked into.
void TZelButtonEdit::SetTabStop(bool value) { Edit->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }

QString TZelButtonEdit::Text() const { return Edit->text(); }
// QLineEdit signals textChanged for changes made by the program too, so OnChange also runs from
// here when the text differs.
void TZelButtonEdit::SetText(const QString& text) { Edit->setText(text); }

QSize TZelButtonEdit::sizeHint() const { return {QFrame::sizeHint().width(), AutoHeight()}; }

void TZelButtonEdit::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::FontChange) setFixedHeight(AutoHeight());
}

bool TZelButtonEdit::eventFilter(QObject* watched, QEvent* event) {
  // With the button disabled the key is not consumed and goes on to the edit as usual.
  if (watched == Edit && event->type() == QEvent::KeyPress && OpensButton(*static_cast<QKeyEvent*>(event)) &&
      Button->isEnabled()) {
    ButtonClick();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void TZelButtonEdit::EditChange() {
  if (OnChange) OnChange(this);
}

void TZelButtonEdit::ButtonClick() {
  // Focus moves before the callback runs, so a callback that moves it elsewhere has the last word.
  if (Edit->isEnabled()) Edit->setFocus(Qt::OtherFocusReason);
  if (OnButtonClick) OnButtonClick(Button);
}

// A font height of 16 gives a control 24 pixels high.
int TZelButtonEdit::AutoHeight() const { return fontMetrics().height() + 8; }

}  // namespace zel
