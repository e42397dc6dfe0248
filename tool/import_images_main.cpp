// The desktop program: one window, closed to end. `import_images FILE`
// opens it with FILE as the source, as a file manager starts it for a catalog.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

#include "controls/ZelCommon.h"
#include "tool/application_identity.h"
#include "tool/main_form.h"

int main(int argc, char* argv[]) {
  // QApplication takes the user's locale for the C library too
  // (setlocale(LC_ALL, "")), which the catalog's date and number texts follow.
  QApplication application(argc, argv);
  tool::InitApplicationIdentity();
  zel::InitThemesActive();

  QCommandLineParser parser;
  parser.setApplicationDescription(tool::ApplicationTitle);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("FILE", "The source catalog (.vrb) to start with.", "[FILE]");
  parser.process(application);
  if (parser.positionalArguments().size() > 1) {
    std::fputs("import_images: one FILE at most\nTry 'import_images --help' for more information.\n", stderr);
    return 2;
  }

  tool::TMainForm MainForm;
  if (!parser.positionalArguments().isEmpty())
    MainForm.ChooseSource(QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath());
  MainForm.show();
  return application.exec();
}
