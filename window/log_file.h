#pragma once
// The log saved as a text file.

#include <QString>

namespace window {

// "Cannot save the log to \"%s\": %s", with the file and the reason.
QString LogNotSavedText(const QString& path, const QString& reason);

// Writes `text` to `path` as UTF-8, one line per log line, each ending in
// a line feed; the file is replaced whole or not at all. Fails with
// LogNotSavedText as an rt::Exception.
void SaveLogText(const QString& path, const QString& text);

}  // namespace window
