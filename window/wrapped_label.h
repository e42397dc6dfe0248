#pragma once
// A label whose text may be longer than the place the design gave it.

#include <QString>

class QLabel;

namespace window {

// Shows `text` in `label` wrapped at its width, the label grown down as far
// as the text needs but no more than `maxHeight` (never shorter than it
// is). A text that even then does not fit is cut with an ellipsis where the
// room ends, and shown whole in the tooltip.
void ShowWrapped(QLabel& label, const QString& text, int maxHeight);

}  // namespace window
