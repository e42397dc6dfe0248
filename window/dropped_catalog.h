#pragma once
// What the window takes from a drag from the file manager.

#include <optional>
#include <string>

class QMimeData;

namespace window {

// The local path of a dropped catalog, as the system's bytes (a name that
// is no UTF-8 stays as it is): a single local file whose name ends in
// ".vrb" (any case). Anything else is not taken.
std::optional<std::string> DroppedCatalog(const QMimeData& data);

}  // namespace window
