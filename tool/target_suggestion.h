#pragma once
// The target offered when a source is chosen and the target field is empty.

#include <QString>

namespace tool {

// Beside the source, named after it: "/films/all.vrb" -> "/films/all-stored.vrb".
QString SuggestedTarget(const QString& source);

}  // namespace tool
