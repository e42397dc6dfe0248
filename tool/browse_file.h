#pragma once
// What a browse button does with its field's text and its dialog.

#include <QString>
#include <optional>

#include "tool/file_dialog.h"

namespace tool {

// The dialog opens in the folder part of `fieldText` when that folder
// exists (else where the system chooses), with the name part filled in.
// Returns the chosen path, or nothing when the user cancelled.
std::optional<QString> BrowseFile(const QString& fieldText, TFileDialogSettings& dialog,
                                  const TExecuteDialog& execute);

}  // namespace tool
