#pragma once
// The target offered when a source is chosen and the target field is empty.

#include <string>

namespace window {

// Beside the source, named after it: "/films/all.vrb" -> "/films/all-stored.vrb".
// Names are the system's bytes, whatever their encoding.
std::string SuggestedTarget(const std::string& source);

}  // namespace window
