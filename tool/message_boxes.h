#pragma once
// The program's two message boxes, both modal.

#include <string>

class QWidget;

namespace tool {

// "Conversion finished successfully", caption "Information", one OK
// button that Enter and Escape both close; centred on the parent's screen.
void ShowFinishedBox(QWidget* parent);

// A failure's message, titled with the program's title.
void ShowErrorBox(QWidget* parent, const std::string& message);

}  // namespace tool
