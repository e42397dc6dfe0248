#pragma once
// What a failure says, whatever was thrown: the one translation used where
// a failure stops (a window handler, the command line, one movie's picture).

#include <string>

#include "runtime/exceptions.h"

namespace conversion {

using rt::OutOfMemoryText;
// For a thrown object that carries no message of its own.
inline constexpr const char* UnknownFailureText = "Unknown failure";

// The message of the exception being handled; call it only inside a catch
// block. rt::Exception gives its Message (which may hold zero bytes that
// what() would cut off), std::bad_alloc OutOfMemoryText, any other
// std::exception its what(), and anything else UnknownFailureText.
std::string CurrentFailureText();

// The error box's text for a failure: the message, with a full stop added
// when its last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace conversion
