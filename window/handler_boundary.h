#pragma once
// Where a failure leaving a window handler stops: shown in the error box,
// never passed on into Qt's event loop, which cannot carry exceptions.

#include <string>

#include "conversion/failure_text.h"
#include "window/message_boxes.h"

namespace window {

template <typename THandler>
void RunHandler(QWidget* window, THandler&& handler) {
  std::string message;
  try {
    handler();
    return;
  } catch (...) {
    message = conversion::CurrentFailureText();
  }
  // Shown outside the catch block: the box runs an event loop of its own.
  ShowErrorBox(window, message);
}

}  // namespace window
