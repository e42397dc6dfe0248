#pragma once
// How a failure while loading or saving a catalog file reaches the user:
// what was being done and to which file, then the inner message intact.

#include <new>
#include <string>

#include "runtime/exceptions.h"

namespace cat {

// The file's name, then the inner message.
inline constexpr const char* LoadFailureText = N_("Unable to load file \"%s\": %s");
inline constexpr const char* SaveFailureText = N_("Unable to save file \"%s\": %s");

// `failureText` (one of the two above) for `fileName` and `innerMessage`.
inline rt::Exception FileFailure(const char* failureText, const std::string& fileName,
                                 const std::string& innerMessage) {
  return rt::Exception(rt::FormatText(rt::Translated(failureText), {fileName, innerMessage}));
}

// Runs `action`; any failure, a lack of memory included, becomes
// `failureText` for the file and the inner message.
template <typename TAction>
void WrappingFailures(const char* failureText, const std::string& fileName, TAction action) {
  const auto failure = [&](const std::string& innerMessage) {
    return FileFailure(failureText, fileName, innerMessage);
  };
  try {
    action();
  } catch (const rt::Exception& inner) {
    throw failure(inner.Message);
  } catch (const std::bad_alloc&) {
    throw failure(rt::Translated(rt::OutOfMemoryText));
  }
}

}  // namespace cat
