#pragma once
// The window's controls while a run is under way: Start turns into Stop,
// the only control that still takes input; the fields, Check and Options
// are disabled. All undone when destroyed, except that Start stays
// disabled (TBusyGuard enables it once the run is over).

class QPushButton;
class QWidget;

namespace zel {
class TZelButtonEdit;
}

namespace window {

// The letter after '&' is the button's Alt shortcut.
inline constexpr const char* StartCaption = "St&art";
inline constexpr const char* StopCaption = "Sto&p";

class TRunningControls {
public:
  TRunningControls(QPushButton& startButton, zel::TZelButtonEdit& source, zel::TZelButtonEdit& target,
                   QWidget& checkButton, QWidget& optionsButton);
  ~TRunningControls();
  TRunningControls(const TRunningControls&) = delete;
  TRunningControls& operator=(const TRunningControls&) = delete;

private:
  QPushButton& StartButton;
  zel::TZelButtonEdit& Source;
  zel::TZelButtonEdit& Target;
  QWidget& CheckButton;
  QWidget& OptionsButton;
};

}  // namespace window
