#pragma once
// Which names the save dialog refuses before it closes: a file in a folder
// that does not exist, and a file that exists but is read-only. Both would
// only fail later, at the end of a whole run.

#include <QString>
#include <optional>

namespace window {

// Why `path` cannot be a target; nothing when it can.
std::optional<QString> SaveTargetRefusal(const QString& path);

}  // namespace window
