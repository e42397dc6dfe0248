#pragma once
// Controls that keep their distance to the window's right or bottom edge,
// as they were placed at the design size; everything else stays put.

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace window {

class TFormAnchors {
public:
  // Right and Bottom stretch a control with the edge; RightOnly moves it
  // along with the right edge, as a control anchored right but not left.
  enum TSide { Right = 1, Bottom = 2, RightOnly = 4 };

  // `designClient` is the client size at which the current geometries hold.
  explicit TFormAnchors(QSize designClient) : DesignClient(designClient) {}

  // Takes `control`'s current geometry as its design geometry.
  void Anchor(QWidget& control, int sides);
  // Stretches the anchored controls to the new client size.
  void Apply(QSize client) const;

private:
  struct TAnchored {
    QWidget* Control;
    QRect Design;
    int Sides;
  };
  QSize DesignClient;
  std::vector<TAnchored> Anchored;
};

}  // namespace window
