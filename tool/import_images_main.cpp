// The desktop program: one window, closed to end.

#include <QApplication>

#include "controls/ZelCommon.h"
#include "tool/application_identity.h"
#include "tool/main_form.h"

int main(int argc, char* argv[]) {
  // QApplication takes the user's locale for the C library too
  // (setlocale(LC_ALL, "")), which the catalog's date and number texts follow.
  QApplication application(argc, argv);
  tool::InitApplicationIdentity();
  zel::InitThemesActive();

  tool::TMainForm MainForm;
  MainForm.show();
  return application.exec();
}
