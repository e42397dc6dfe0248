/*
 * Switches the controls in the constructor and back in the destructor, so the object's lifetime
 * spans the run; it holds only references, so the controls must outlive it.
 */
#include "window/running_controls.h"

#include <QPushButton>

#include "controls/ZelButtonEdit.h"

namespace window {

TRunningControls::TRunningControls(QPushButton& startButton, zel::TZelButtonEdit& source, zel::TZelButtonEdit& target,
                                   QWidget& checkButton, QWidget& optionsButton)
    : StartButton(startButton), Source(source), Target(target), CheckButton(checkButton), OptionsButton(optionsButton) {
  Source.SetEnabled(false);
  Target.SetEnabled(false);
  CheckButton.setEnabled(false);
  OptionsButton.setEnabled(false);
  StartButton.setText(StopCaption);
  // Must precede setFocus, which does nothing on a disabled button.
  StartButton.setEnabled(true);
  // Disabling moved the focus on; it belongs to the one control that works now.
  StartButton.setFocus(Qt::OtherFocusReason);
}

TRunningControls::~TRunningControls() {
  // Disabled before the caption changes, so the button never offers Start while it can still be
  // pressed.
  StartButton.setEnabled(false);
  StartButton.setText(StartCaption);
  OptionsButton.setEnabled(true);
  CheckButton.setEnabled(true);
  Target.SetEnabled(true);
  Source.SetEnabled(true);
}

}  // namespace window
