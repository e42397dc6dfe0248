#pragma once
// What the window takes from a drag from the file manager.

#include <QString>
#include <optional>

class QMimeData;

namespace tool {

// The local path of a dropped catalog: a single local file whose name ends
// in ".vrb" (any case). Anything else is not taken.
std::optional<QString> DroppedCatalog(const QMimeData& data);

}  // namespace tool
