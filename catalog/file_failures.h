#pragma once
// How a failure while loading or saving a catalog file reaches the user:
// what was being done and to which file, then the inner message intact.

#include <new>
#include <string>

#include "runtime/exceptions.h"

namespace cat {

inline constexpr const char* LoadFailureText = "Unable to load file";
inline constexpr const char* SaveFailureText = "Unable to save file";

// Runs `action`; any failure, a lack of memory included, becomes
// `failureText` + " \"%s\": " followed by the inner message.
template <typename TAction>
void WrappingFailures(const char* failureText, const std::string& fileName, TAction action) {
  const auto failure = [&](const std::string& innerMessage) {
    return rt::Exception(std::string(failureText) + " \"" + fileName + "\": " + innerMessage);
  };
  try {
    action();
  } catch (const rt::Exception& inner) {
    throw failure(inner.Message);
  } catch (const std::bad_alloc&) {
    throw failure(rt::OutOfMemoryText);
  }
}

}  // namespace cat
