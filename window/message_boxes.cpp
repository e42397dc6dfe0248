/*
 * Each box is built on the stack and run with exec(), so the caller waits until the user has
 * answered. The finished box gets its text from FinishedTotalsText, which joins the run's totals,
 * the hint about failures and the backup note; it is the one box placed by TScreenCentredBox. The
 * error box and the stop question are plain QMessageBox objects that Qt places.
 */
#include "window/message_boxes.h"

#include <QMessageBox>
#include <QScreen>

#include "conversion/failure_text.h"
#include "conversion/totals_text.h"
#include "window/application_identity.h"

namespace window {

namespace {

constexpr const char* InformationCaption = "Information";
constexpr const char* StopQuestionText = "A conversion is running. Stop it? The target is then left as it was.";

// Centred on the screen that shows its parent, where a dialog would
// otherwise be centred on the parent itself.
class TScreenCentredBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent* event) override {
    // The base class fixes the size and places the box over the parent first.
    QMessageBox::showEvent(event);
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    // The frame's rectangle is used because move() positions the frame, not the client area. A 400
    // x 200 frame on a free area of 1920 x 1040 at the origin goes to (760, 420).
    QRect frame = frameGeometry();
    frame.moveCenter(shown->availableGeometry().center());
    move(frame.topLeft());
  }
};

}  // namespace

std::string FinishedTotalsText(const conversion::TConversionTotals& totals) {
  std::string text = conversion::RunTotalsText(totals) + (totals.Failed > 0 ? FailuresListedText : "");
  // An empty path means that no backup is to be reported.
  if (!totals.BackupPath.empty()) text += BackupKeptText(totals.BackupPath);
  return text;
}

std::string BackupKeptText(const std::string& backup) {
  return "\nThe replaced file was kept as \"" + backup + "\".";
}

void ShowFinishedBox(QWidget* parent, const conversion::TConversionTotals& totals) {
  const QMessageBox::Icon icon = totals.LostAnything() ? QMessageBox::Warning : QMessageBox::Information;
  TScreenCentredBox box(icon, InformationCaption, conversion::ConversionFinishedText, QMessageBox::Ok, parent);
  box.setInformativeText(QString::fromStdString(FinishedTotalsText(totals)));
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle,
                  QString::fromLocal8Bit(conversion::ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

bool AskStopRun(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, ApplicationTitle, StopQuestionText, QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.setDefaultButton(QMessageBox::No);
  // Closing the box from its title bar counts as the escape button, so it answers No too.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace window
