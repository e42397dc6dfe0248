#pragma once
// What a browse button does with its field's text and its dialog.

#include <QString>
#include <optional>

#include "window/file_dialog.h"

namespace window {

// The dialog opens in the folder part of `fieldText` when that folder
// exists, else in `lastFolder` (where the dialog was last confirmed) when
// that one still exists, else where the system chooses; the name part of
// `fieldText` is filled in. Returns the chosen path, or nothing when the
// user cancelled.
std::optional<QString> BrowseFile(const QString& fieldText, TFileDialogSettings& dialog, const QString& lastFolder,
                                  const TExecuteDialog& execute);

}  // namespace window
