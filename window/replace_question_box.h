#pragma once
// The question Start asks before a run replaces a file that exists.

#include <string>

#include "conversion/replace_question.h"

class QWidget;

namespace window {

// Asks `question` about `target` (as shown); true to go on. Cancel is the
// default and what Escape does. TReplaceQuestion::None asks nothing.
bool ConfirmReplacing(QWidget* parent, conversion::TReplaceQuestion question, const std::string& target);

}  // namespace window
