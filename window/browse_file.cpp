/*
 * Fills in a file dialog's starting folder and name from a field's text, with an earlier folder as
 * fallback, and returns what the execute function gives.
 */
#include "window/browse_file.h"

#include <QFile>

#include "runtime/filenames.h"

namespace window {

std::optional<QString> BrowseFile(const QString& fieldText, TFileDialogSettings& dialog, const QString& lastFolder,
                                  const TExecuteDialog& execute) {
  const std::string text = QFile::encodeName(fieldText).toStdString();
  const std::string folder = rt::ExtractFolderAtAnyDelimiter(text);
  const std::string last = QFile::encodeName(lastFolder).toStdString();
  // Each branch sets InitialDir, so a folder from the previous browse cannot linger in the
  // settings.
  if (!folder.empty() && rt::DirectoryExists(folder))
    dialog.InitialDir = QFile::decodeName(folder.c_str());
  else if (!last.empty() && rt::DirectoryExists(last))
    dialog.InitialDir = lastFolder;
  else
    dialog.InitialDir.clear();
  dialog.FileName = QFile::decodeName(rt::ExtractFileName(text).c_str());
  return execute(dialog);
}

}  // namespace window
