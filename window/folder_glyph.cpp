/*
 * Loads the folder picture from the program's resources, masks out its background and enlarges it
 * by whole factors for larger fonts.
 */
#include "window/folder_glyph.h"

#include <QBitmap>
#include <QImage>
#include <algorithm>

#include "window/form_scale.h"

// Outside any namespace, as the resource initialiser requires.
static void InitGlyphResources() { Q_INIT_RESOURCE(glyphs); }

namespace window {

QPixmap FolderGlyph() {
  // Resources in a static library need this call to be registered, so it precedes reading the
  // image.
  InitGlyphResources();
  const QImage image(QStringLiteral(":/glyphs/folder.xpm"));
  QPixmap glyph = QPixmap::fromImage(image);
  const QColor transparent = image.pixelColor(0, image.height() - 1);
  glyph.setMask(glyph.createMaskFromColor(transparent, Qt::MaskInColor));
  return glyph;
}

QPixmap FolderGlyph(int textHeight) {
  QPixmap glyph = FolderGlyph();
  // Rounds to the nearest factor: a height of 19 gives 25 / 13 = 1, and 20 gives 26 / 13 = 2.
  const int factor = std::max(1, (textHeight + DesignTextHeight / 2) / DesignTextHeight);
  if (factor == 1) return glyph;
  return glyph.scaled(glyph.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace window
