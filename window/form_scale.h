#pragma once
// The window's stored positions and sizes hold for the design font, whose
// text is 13 pixels high (8 points at 96 dots per inch). Another font
// scales them by the ratio of the text heights, as the design's toolkit
// does, so that larger text keeps its room and its distances.

#include <QRect>
#include <QSize>

class QWidget;

namespace window {

inline constexpr int DesignTextHeight = 13;

// `length` * textHeight / DesignTextHeight, rounded to the nearest pixel.
int ScaledLength(int length, int textHeight);
QSize ScaledSize(QSize size, int textHeight);
QRect ScaledRect(const QRect& rect, int textHeight);

// Scales the geometry of `form`'s direct children; the form's own size is
// left to the caller, which knows its design size.
void ScaleChildren(QWidget& form, int textHeight);

}  // namespace window
