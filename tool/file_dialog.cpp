/*
 * Carries plain settings over to a QFileDialog, runs it modally and reduces the outcome to one
 * path or nothing.
 */
#include "tool/file_dialog.h"

#include <QFileDialog>

namespace tool {

void ApplyFileDialogSettings(const TFileDialogSettings& settings, QFileDialog& dialog) {
  const bool open = settings.Kind == TFileDialogSettings::TKind::Open;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The option is a negative one: false makes the dialog ask before an existing file is chosen for
  // saving.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setNameFilter(settings.Filter);
  dialog.setDefaultSuffix(settings.DefaultSuffix);
  if (!settings.InitialDir.isEmpty()) dialog.setDirectory(settings.InitialDir);
  dialog.selectFile(settings.FileName);
}

std::optional<QString> ExecuteFileDialog(const TFileDialogSettings& settings, QWidget* parent) {
  QFileDialog dialog(parent);
  ApplyFileDialogSettings(settings, dialog);
  // An accepted dialog without a selected file counts as cancelled, which also keeps constFirst
  // off an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace tool
