#pragma once
// The 17 x 12 open folder on both browse buttons.

#include <QPixmap>

namespace window {

// The stored picture with its bottom-left colour made transparent.
QPixmap FolderGlyph();

// The same for a font whose text is `textHeight` pixels high: each pixel
// made a square of as many pixels as the font is times the design font's
// height, rounded (a bitmap this small blurs at any other ratio), 1 at the
// design font.
QPixmap FolderGlyph(int textHeight);

}  // namespace window
