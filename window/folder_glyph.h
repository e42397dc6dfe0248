#pragma once
// The 17 x 12 open folder on both browse buttons.

#include <QPixmap>

namespace window {

// The stored picture with its bottom-left colour made transparent.
QPixmap FolderGlyph();

}  // namespace window
