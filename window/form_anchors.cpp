/*
 * Apply starts from the design geometry, not the current one, so repeated resizes do not add up
 * and returning to the design size restores the design places.
 */
#include "window/form_anchors.h"

#include <QWidget>

namespace window {

void TFormAnchors::Anchor(QWidget& control, int sides) { Anchored.push_back({&control, control.geometry(), sides}); }

void TFormAnchors::Apply(QSize client) const {
  // Negative below the design size, where stretched controls shrink and RightOnly ones move left.
  const QSize growth = client - DesignClient;
  for (const TAnchored& anchored : Anchored) {
    QRect geometry = anchored.Design;
    if (anchored.Sides & Right) geometry.setWidth(geometry.width() + growth.width());
    if (anchored.Sides & RightOnly) geometry.translate(growth.width(), 0);
    if (anchored.Sides & Bottom) geometry.setHeight(geometry.height() + growth.height());
    anchored.Control->setGeometry(geometry);
  }
}

}  // namespace window
