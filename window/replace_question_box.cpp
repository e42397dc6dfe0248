/*
 * Builds a message box whose text and accepting button depend on the kind of question, runs it
 * until it is answered, and reports whether that button closed it.
 */
#include "window/replace_question_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "window/application_identity.h"

namespace window {

namespace {

constexpr const char* ReplaceButtonText = "Replace";
constexpr const char* ConvertButtonText = "Convert";

}  // namespace

bool ConfirmReplacing(QWidget* parent, conversion::TReplaceQuestion question, const std::string& target) {
  if (question == conversion::TReplaceQuestion::None) return true;
  const bool inPlace = question == conversion::TReplaceQuestion::InPlace;
  const std::string text = inPlace ? conversion::InPlaceQuestionText(target) : conversion::ReplaceQuestionText(target);
  // The text contains the target's name in the system's own bytes, so it is decoded as local 8-bit
  // text.
  QMessageBox box(QMessageBox::Question, ApplicationTitle, QString::fromLocal8Bit(text), QMessageBox::Cancel, parent);
  QPushButton* go = box.addButton(inPlace ? ConvertButtonText : ReplaceButtonText, QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  // Compared by pointer, so Cancel, Escape and closing the box all count as a no.
  return box.clickedButton() == go;
}

}  // namespace window
