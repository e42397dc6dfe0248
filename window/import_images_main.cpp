// The desktop program: one window, closed to end. `import_images FILE`
// opens it with FILE as the source, as a file manager starts it for a catalog.
// SIGINT, SIGTERM and SIGHUP end it too, a run first stopped as Stop stops
// it; the exit status is then 128 + the signal's number.

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QSocketNotifier>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "controls/ZelCommon.h"
#include "runtime/exceptions.h"
#include "runtime/filenames.h"
#include "window/application_identity.h"
#include "conversion/interrupt_signals.h"
#include "window/main_form.h"

namespace {

// The statuses the program sets itself; otherwise the event loop's.
enum TExitStatus : int {
  ExitWrongArguments = 2,
  // Plus the signal's number, as the shell reports a process that a signal ended.
  ExitBySignal = 128,
};

void DescribeOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(window::ApplicationTitle);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("FILE", "The source catalog (.vrb) to start with.", "[FILE]");
}

// The usage and the version need no display (over ssh, on a console): asked
// for, they are given before a window system is looked for.
bool AsksForUsageOrVersion(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  DescribeOptions(parser);
  // --help-all lists the window system's own options too, which only it knows.
  return parser.parse(arguments) && (parser.isSet("help") || parser.isSet("version")) && !parser.isSet("help-all");
}

// FILE as the system's bytes, made absolute: the parser's text would put
// U+FFFD where a name is no UTF-8. (QApplication has taken its own options
// out of argv by now.)
std::string SourceArgument(int argc, char* argv[], const QCommandLineParser& parser) {
  const QString given = parser.positionalArguments().constFirst();
  std::string source = QFile::encodeName(given).toStdString();
  for (int i = argc - 1; i > 0; --i) {
    if (QString::fromLocal8Bit(argv[i]) == given) {
      source = argv[i];
      break;
    }
  }
  try {
    return rt::ExpandFileName(source);
  } catch (const rt::ECurrentFolderError&) {
    // Start says why, once the user presses it.
    return source;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AsksForUsageOrVersion(argc, argv)) {
    QCoreApplication core(argc, argv);
    window::InitApplicationIdentity();
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(core);  // writes the text and ends the program
  }
  // QApplication takes the user's locale for the C library too
  // (setlocale(LC_ALL, "")), which the catalog's date and number texts follow.
  QApplication application(argc, argv);
  window::InitApplicationIdentity();
  zel::InitThemesActive();

  QCommandLineParser parser;
  DescribeOptions(parser);
  parser.process(application);
  if (parser.positionalArguments().size() > 1) {
    std::fputs("import_images: one FILE at most\nTry 'import_images --help' for more information.\n", stderr);
    return ExitWrongArguments;
  }

  window::TMainForm MainForm;
  // SIGTERM or SIGHUP at a logout, SIGINT from the terminal: the run stops
  // and removes its temporary file, then the program ends.
  conversion::CatchInterruptSignals();
  std::optional<QSocketNotifier> signalNotifier;
  if (const int handle = conversion::InterruptSignalHandle(); handle >= 0) {
    signalNotifier.emplace(handle, QSocketNotifier::Read);
    QObject::connect(&*signalNotifier, &QSocketNotifier::activated, &MainForm, [handle, &MainForm] {
      char drained[64];
      while (read(handle, drained, sizeof drained) > 0) {
      }
      MainForm.EndBySignal();
    });
  }
  if (!parser.positionalArguments().isEmpty()) MainForm.ChooseSource(SourceArgument(argc, argv, parser));
  MainForm.show();
  const int status = application.exec();
  return conversion::CaughtInterruptSignal() != 0 ? ExitBySignal + conversion::CaughtInterruptSignal() : status;
}
