#include "window/folder_glyph.h"

#include <QBitmap>
#include <QImage>

// Outside any namespace, as the resource initialiser requires.
static void InitGlyphResources() { Q_INIT_RESOURCE(glyphs); }

namespace window {

QPixmap FolderGlyph() {
  InitGlyphResources();
  const QImage image(QStringLiteral(":/glyphs/folder.xpm"));
  QPixmap glyph = QPixmap::fromImage(image);
  const QColor transparent = image.pixelColor(0, image.height() - 1);
  glyph.setMask(glyph.createMaskFromColor(transparent, Qt::MaskInColor));
  return glyph;
}

}  // namespace window
