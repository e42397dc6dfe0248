/*
 * Scales lengths, sizes and rectangles by the ratio of text heights in integer arithmetic.
 */
#include "window/form_scale.h"

#include <QWidget>

namespace window {

// Half the divisor is added first, to round: 8 at height 16 gives (128 + 6) / 13 = 10, where plain
// division would give 9.
int ScaledLength(int length, int textHeight) { return (length * textHeight + DesignTextHeight / 2) / DesignTextHeight; }

QSize ScaledSize(QSize size, int textHeight) {
  return {ScaledLength(size.width(), textHeight), ScaledLength(size.height(), textHeight)};
}

QRect ScaledRect(const QRect& rect, int textHeight) {
  return {ScaledLength(rect.x(), textHeight), ScaledLength(rect.y(), textHeight),
          ScaledLength(rect.width(), textHeight), ScaledLength(rect.height(), textHeight)};
}

// Works from the current geometries, so a second call would scale the children again.
void ScaleChildren(QWidget& form, int textHeight) {
  if (textHeight == DesignTextHeight) return;
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    child->setGeometry(ScaledRect(child->geometry(), textHeight));
}

}  // namespace window
