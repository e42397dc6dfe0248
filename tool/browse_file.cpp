/*
 * Turns a field's text into a dialog's starting folder and file name, then lets the caller's
 * execute function run the dialog and returns its answer.
 */
#include "tool/browse_file.h"

#include <QFile>

#include "runtime/filenames.h"

namespace tool {

std::optional<QString> BrowseFile(const QString& fieldText, TFileDialogSettings& dialog,
                                  const TExecuteDialog& execute) {
  const std::string text = QFile::encodeName(fieldText).toStdString();
  const std::string folder = rt::ExtractFilePath(text);
  // An empty InitialDir also clears a folder left in the settings by an earlier browse.
  dialog.InitialDir = !folder.empty() && rt::DirectoryExists(folder) ? QFile::decodeName(folder.c_str()) : QString();
  dialog.FileName = QFile::decodeName(rt::ExtractFileName(text).c_str());
  return execute(dialog);
}

}  // namespace tool
