#include "window/running_controls.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/ZelButtonEdit.h"

namespace window {

TRunningControls::TRunningControls(QPushButton& startButton, zel::TZelButtonEdit& source, zel::TZelButtonEdit& target,
                                   QPlainTextEdit& log)
    : StartButton(startButton), Source(source), Target(target), Log(log), LogWasReadOnly(log.isReadOnly()) {
  Source.SetEnabled(false);
  Target.SetEnabled(false);
  Log.setReadOnly(true);
  StartButton.setText(StopCaption);
  StartButton.setEnabled(true);
  // Disabling moved the focus on; it belongs to the one control that works now.
  StartButton.setFocus(Qt::OtherFocusReason);
}

TRunningControls::~TRunningControls() {
  StartButton.setEnabled(false);
  StartButton.setText(StartCaption);
  Log.setReadOnly(LogWasReadOnly);
  Target.SetEnabled(true);
  Source.SetEnabled(true);
}

}  // namespace window
