/*
 * Treats both axes alike, clamping each coordinate between the screen's first pixel and the last
 * start that still fits.
 */
#include "window/window_placement.h"

#include <algorithm>

namespace window {

namespace {

int WithinSide(int wanted, int length, int first, int screenLength) {
  // Also keeps the upper bound of clamp from dropping below the lower one, which would be
  // undefined.
  if (length >= screenLength) return first;
  // With first 0, screenLength 1920 and length 800, a wanted 1500 becomes 1120.
  return std::clamp(wanted, first, first + screenLength - length);
}

}  // namespace

QPoint PositionWithin(QPoint wanted, QSize size, const QRect& screen) {
  return {WithinSide(wanted.x(), size.width(), screen.left(), screen.width()),
          WithinSide(wanted.y(), size.height(), screen.top(), screen.height())};
}

}  // namespace window
