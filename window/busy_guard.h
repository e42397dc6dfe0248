#pragma once
// The window's state while a run is under way: Start disabled and the
// busy cursor shown, both undone on every way out.

class QWidget;

namespace window {

class TBusyGuard {
public:
  explicit TBusyGuard(QWidget& startButton);
  ~TBusyGuard();
  TBusyGuard(const TBusyGuard&) = delete;
  TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
  QWidget& StartButton;
};

}  // namespace window
