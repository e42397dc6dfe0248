#pragma once
// Where a window goes that has no place of its own yet.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace window {

// `wanted` for a window of `size` (its frame), moved along each side just
// as far as it takes to lie within `screen`; a window larger than the
// screen along a side starts at the screen's first pixel there.
QPoint PositionWithin(QPoint wanted, QSize size, const QRect& screen);

}  // namespace window
