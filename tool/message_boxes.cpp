#include "tool/message_boxes.h"

#include <QMessageBox>
#include <QScreen>

#include "tool/application_identity.h"
#include "conversion/conversion_run.h"

namespace tool {

namespace {

constexpr const char* InformationCaption = "Information";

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

void ShowFinishedBox(QWidget* parent) {
  TScreenCentredBox box(QMessageBox::Information, InformationCaption, ConversionFinishedText, QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle,
                  QString::fromLocal8Bit(ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace tool
