#include "window/message_boxes.h"

#include <QMessageBox>
#include <QScreen>

#include "conversion/failure_text.h"
#include "conversion/totals_text.h"
#include "window/application_identity.h"
#include "window/window_language.h"

namespace window {

namespace {

constexpr const char* InformationCaption = QT_TRANSLATE_NOOP("window", "Information");
constexpr const char* StopQuestionText =
    QT_TRANSLATE_NOOP("window", "A conversion is running. Stop it? The target is then left as it was.");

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
    QRect frame = frameGeometry();
    frame.moveCenter(shown->availableGeometry().center());
    move(frame.topLeft());
  }
};

}  // namespace

std::string FinishedTotalsText(const conversion::TConversionTotals& totals) {
  std::string text =
      conversion::RunTotalsText(totals) + (totals.Failed > 0 ? Tr(FailuresListedText).toStdString() : "");
  if (!totals.BackupPath.empty()) text += BackupKeptText(totals.BackupPath);
  return text;
}

std::string BackupKeptText(const std::string& backup) {
  // The name's bytes as they are, which need not be UTF-8. Appended piece
  // by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "\n" + string.
  std::string text = Tr(QT_TRANSLATE_NOOP("window", "The replaced file was kept as \"%1\".")).toStdString();
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, backup);
  return std::string(1, '\n').append(text);
}

void ShowFinishedBox(QWidget* parent, const conversion::TConversionTotals& totals) {
  const QMessageBox::Icon icon = totals.LostAnything() ? QMessageBox::Warning : QMessageBox::Information;
  TScreenCentredBox box(icon, Tr(InformationCaption), rt::Translated(conversion::ConversionFinishedText),
                        QMessageBox::Ok, parent);
  box.setInformativeText(QString::fromStdString(FinishedTotalsText(totals)));
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, Tr(ApplicationTitle),
                  QString::fromLocal8Bit(conversion::ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

bool AskStopRun(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, Tr(ApplicationTitle), Tr(StopQuestionText), QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace window
