#pragma once
// Where a failure leaving a window handler stops: shown in the error box,
// never passed on into Qt's event loop, which cannot carry exceptions.

#include <new>
#include <stdexcept>
#include <string>

#include "runtime/exceptions.h"
#include "tool/conversion_run.h"
#include "tool/message_boxes.h"

namespace tool {

template <typename THandler>
void RunHandler(QWidget* window, THandler&& handler) {
  std::string message;
  try {
    handler();
    return;
  } catch (const rt::Exception& failure) {
    message = failure.Message;
  } catch (const std::bad_alloc&) {
    message = OutOfMemoryText;
  } catch (const std::exception& failure) {
    message = failure.what();
  }
  // Shown outside the catch blocks: the box runs an event loop of its own.
  ShowErrorBox(window, message);
}

}  // namespace tool
