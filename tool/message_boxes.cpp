#include "tool/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "tool/conversion_run.h"

namespace tool {

namespace {
constexpr const char* InformationCaption = "Information";
}  // namespace

void ShowFinishedBox(QWidget* parent) {
  QMessageBox box(QMessageBox::Information, InformationCaption, ConversionFinishedText, QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                  QString::fromLocal8Bit(ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace tool
