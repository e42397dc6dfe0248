#pragma once
// The settings of the open and save dialogs, kept apart from the dialog
// so that the browse handlers can be run without a modal window.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace window {

struct TFileDialogSettings {
  enum class TKind { Open, Save };
  TKind Kind = TKind::Open;
  QStringList Filters;    // "Reelbook catalogs (*.vrb)", ...
  QString DefaultSuffix;  // added to a name typed without one (save only)
  QString InitialDir;     // empty: wherever the system chooses
  QString FileName;       // the name filled in
};

// Shows the dialog; the chosen full path, or nothing when cancelled.
using TExecuteDialog = std::function<std::optional<QString>(const TFileDialogSettings&)>;

// An open dialog accepts only existing files; a save dialog asks before
// overwriting. Neither offers to open read-only.
void ApplyFileDialogSettings(const TFileDialogSettings& settings, QFileDialog& dialog);

// The modal dialog built from `settings`. A save dialog confirmed on a name
// that SaveTargetRefusal refuses says why and opens again.
std::optional<QString> ExecuteFileDialog(const TFileDialogSettings& settings, QWidget* parent);

}  // namespace window
