#pragma once
// Waits for the next modal message boxes (one unless told more), lets the
// test look at each while it is open, and closes it with a key, as a user
// would; a box that the look closed itself gets no key.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace support {

class TModalBoxCloser {
public:
  using TLook = std::function<void(QMessageBox& box)>;

  explicit TModalBoxCloser(TLook look, Qt::Key closeKey = Qt::Key_Return, int boxes = 1)
      : Look(std::move(look)), CloseKey(closeKey), Boxes(boxes) {
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      if (++Seen == Boxes) Poll.stop();
      Look(*box);
      if (box->isVisible()) QTest::keyClick(box, CloseKey);
    });
    Poll.start();
  }

  int Seen = 0;  // boxes looked at and closed

private:
  TLook Look;
  Qt::Key CloseKey;
  int Boxes;
  QTimer Poll;
};

// What a box showed.
struct TBoxSeen {
  QString Title;
  QString Text;
  QString Details;  // the informative text below
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  int Buttons = 0;
};

// The box's button with `text`, null when it has none.
inline QAbstractButton* ButtonLabelled(const QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// Whether `box` is the question Start asks before it replaces a file.
inline bool IsReplaceQuestion(const QMessageBox& box) { return box.text().endsWith("already exists. Replace it?"); }

inline TBoxSeen Read(const QMessageBox& box) {
  return {box.windowTitle(), box.text(), box.informativeText(), box.icon(), static_cast<int>(box.buttons().size())};
}

}  // namespace support
