/*
 * Copies the settings into a QFileDialog and runs it until the user cancels or picks a path that
 * is not refused. One dialog object serves every round of the loop.
 */
#include "window/file_dialog.h"

#include <QFileDialog>
#include <QMessageBox>

#include "window/save_target_check.h"

namespace window {

void ApplyFileDialogSettings(const TFileDialogSettings& settings, QFileDialog& dialog) {
  const bool open = settings.Kind == TFileDialogSettings::TKind::Open;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setNameFilters(settings.Filters);
  dialog.setDefaultSuffix(settings.DefaultSuffix);
  if (!settings.InitialDir.isEmpty()) dialog.setDirectory(settings.InitialDir);
  // Comes after setDirectory, because a bare name is looked up in the dialog's current folder.
  dialog.selectFile(settings.FileName);
}

std::optional<QString> ExecuteFileDialog(const TFileDialogSettings& settings, QWidget* parent) {
  QFileDialog dialog(parent);
  ApplyFileDialogSettings(settings, dialog);
  // Checked after the dialog closed, so that a native dialog is checked too.
  for (;;) {
    // An accepted dialog with nothing selected counts as cancelled, so constFirst below has an
    // element to return.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    // The refusal is asked for saves alone; what an open dialog returns is taken at once.
    const std::optional<QString> refusal =
        settings.Kind == TFileDialogSettings::TKind::Save ? SaveTargetRefusal(chosen) : std::nullopt;
    if (!refusal) return chosen;
    QMessageBox::warning(parent, dialog.windowTitle(), *refusal);
  }
}

}  // namespace window
