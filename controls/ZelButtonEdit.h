#pragma once
// A single-line text field with a small push button at its right edge.
// The control's own widget is only the frame; the edit takes the focus.

#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <functional>

class QLineEdit;
class QToolButton;

namespace zel {

class TZelButtonEdit : public QFrame {
  Q_OBJECT

public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  explicit TZelButtonEdit(QWidget* parent = nullptr);

  // Called with the control as sender when the edit's text changes.
  TNotifyEvent OnChange;
  // Called with the inner button as sender, after the edit got the focus;
  // also when Alt+Down or F4 is pressed in the edit.
  TNotifyEvent OnButtonClick;

  QString ButtonHint() const;
  void SetButtonHint(const QString& hint);
  QPixmap ButtonGlyph() const;
  void SetButtonGlyph(const QPixmap& glyph);
  bool Enabled() const;
  void SetEnabled(bool value);
  bool TabStop() const;
  void SetTabStop(bool value);
  QString Text() const;
  void SetText(const QString& text);

  QLineEdit* InnerEdit() const { return Edit; }
  QToolButton* InnerButton() const { return Button; }

  QSize sizeHint() const override;

protected:
  void changeEvent(QEvent* event) override;
  // Alt+Down and F4 in the edit press the button, as they open a combo
  // box's list: the button itself is no tab stop.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void EditChange();
  void ButtonClick();
  // The edit's automatic height: the font's text height plus 8.
  int AutoHeight() const;

  QLineEdit* Edit;
  QToolButton* Button;
  QPixmap Glyph;
};

}  // namespace zel
