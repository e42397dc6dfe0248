#pragma once
// The window's controls while the pictures load: Start turns into Stop, the
// only control that still takes input; the fields are disabled and the log
// is read-only, since the window now hands events over during a run. All
// undone when destroyed, except that Start stays disabled (TBusyGuard
// enables it once the run is over).

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zel {
class TZelButtonEdit;
}

namespace window {

inline constexpr const char* StartCaption = "Start";
inline constexpr const char* StopCaption = "Stop";

class TRunningControls {
public:
  TRunningControls(QPushButton& startButton, zel::TZelButtonEdit& source, zel::TZelButtonEdit& target,
                   QPlainTextEdit& log);
  ~TRunningControls();
  TRunningControls(const TRunningControls&) = delete;
  TRunningControls& operator=(const TRunningControls&) = delete;

private:
  QPushButton& StartButton;
  zel::TZelButtonEdit& Source;
  zel::TZelButtonEdit& Target;
  QPlainTextEdit& Log;
  bool LogWasReadOnly;
};

}  // namespace window
