/*
 * Checks the folder glyph pixel by pixel against a picture drawn in letters, 17 columns by 12
 * rows.
 */
#include <QImage>
#include <QtTest>

#include "window/folder_glyph.h"

class TFolderGlyphTest : public QObject {
  Q_OBJECT

private slots:
  void PixelsAndTransparentBackground() {
    // K black, O olive, Y yellow, W white; M is the magenta background.
    const char* const rows[] = {
        "MMMMMMMMMMMMMMMMM", "MKKKMMMMMMMMMMMMM", "KYWYKKKKKKKMMMMMM", "KWYWYWYWYWKMMMMMM",
        "KYWYWYWYWYKMMMMMM", "KWYWYKKKKKKKKKKKM", "KYWYKOOOOOOOOOKMM", "KWYKOOOOOOOOOKMMM",
        "KYKOOOOOOOOOKMMMM", "KKOOOOOOOOOKMMMMM", "KKKKKKKKKKKMMMMMM", "MMMMMMMMMMMMMMMMM",
    };
    // Brought to one known format, so that pixel() gives plain alpha and colour values whatever
    // the pixmap's own depth.
    const QImage image = window::FolderGlyph().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(17, 12));
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 17; ++x) {
        const QRgb pixel = image.pixel(x, y);
        const QString where = QString("row %1, column %2").arg(y + 1).arg(x + 1);
        QRgb expected = 0;
        switch (rows[y][x]) {
          // This continue goes on with the next x and skips the colour comparison: for background
          // only the alpha counts.
          case 'M': QVERIFY2(qAlpha(pixel) == 0, qPrintable(where + " is not transparent")); continue;
          case 'K': expected = qRgb(0x00, 0x00, 0x00); break;
          case 'O': expected = qRgb(0x80, 0x80, 0x00); break;
          case 'Y': expected = qRgb(0xFF, 0xFF, 0x00); break;
          case 'W': expected = qRgb(0xFF, 0xFF, 0xFF); break;
        }
        // qRgb sets alpha to FF, so a glyph pixel must be fully opaque as well as of the right
        // colour.
        QVERIFY2(pixel == expected, qPrintable(where + QString(": %1").arg(pixel, 8, 16)));
      }
    }
  }
};

QTEST_MAIN(TFolderGlyphTest)
#include "folder_glyph_qtest.moc"
