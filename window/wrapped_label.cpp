/*
 * Measures by putting candidate texts into the label itself and asking for their height at its
 * present width; a binary search finds where to cut.
 */
#include "window/wrapped_label.h"

#include <QLabel>
#include <algorithm>

namespace window {

namespace {

const QChar Ellipsis(0x2026);

// Leaves `text` in the label, whatever the answer.
bool Fits(QLabel& label, const QString& text, int height) {
  label.setText(text);
  return label.heightForWidth(label.width()) <= height;
}

}  // namespace

void ShowWrapped(QLabel& label, const QString& text, int maxHeight) {
  label.setWordWrap(true);
  // Clears what an earlier, cut text may have left.
  label.setToolTip(QString());
  label.setText(text);
  // A label 20 high with maxHeight 60 gets 40 for a text needing 40, and 60 for one needing 90.
  const int height = std::max(label.height(), std::min(maxHeight, label.heightForWidth(label.width())));
  if (!Fits(label, text, height)) {
    // The longest start of the text that fits with the ellipsis after it.
    int fitting = 0;
    // The whole text has already failed, so the search starts one character below it. If nothing
    // fits, `fitting` stays 0 and the ellipsis stands alone.
    for (int low = 0, high = static_cast<int>(text.size()) - 1; low <= high;) {
      const int middle = (low + high) / 2;
      if (Fits(label, text.left(middle) + Ellipsis, height)) {
        fitting = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    // Set again because the last length tried need not be the one that fitted.
    label.setText(text.left(fitting) + Ellipsis);
    label.setToolTip(text);
  }
  label.resize(label.width(), height);
  label.show();
}

}  // namespace window
