// The desktop program: one window, closed to end. `import_images FILE`
// opens it with FILE as the source, as a file manager starts it for a
// catalog; the options of vrb-import for catalogs from Windows come before
// or after it. SIGINT, SIGTERM and SIGHUP end it too, a run first stopped
// as Stop stops it; the exit status is then 128 + the signal's number.

#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "controls/ZelCommon.h"
#include "conversion/catalog_options.h"
#include "conversion/default_code_page.h"
#include "conversion/failure_text.h"
#include "conversion/interrupt_signals.h"
#include "conversion/program_arguments.h"
#include "runtime/exceptions.h"
#include "runtime/filenames.h"
#include "window/application_identity.h"
#include "window/command_line_texts.h"
#include "window/main_form.h"

namespace {

// The statuses the program sets itself; otherwise the event loop's.
enum TExitStatus : int {
  ExitWrongArguments = 2,
  // Plus the signal's number, as the shell reports a process that a signal ended.
  ExitBySignal = 128,
};

std::vector<std::string> Arguments(int argc, char* argv[]) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

int WrongArguments(const std::string& error) {
  std::fprintf(stderr, "%s: %s\n%s\n", window::ProgramName, error.c_str(), window::TryHelpText);
  return ExitWrongArguments;
}

// FILE made absolute, its bytes as given.
std::string SourceArgument(const std::string& given) {
  try {
    return rt::ExpandFileName(given);
  } catch (const rt::ECurrentFolderError&) {
    // Start says why, once the user presses it.
    return given;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  // The usage and the version need no display (over ssh, on a console):
  // asked for, they are given before a window system is looked for. Other
  // words may still be the window system's own options, which only the
  // application takes out.
  const conversion::TCommandLine early = conversion::ParseWindowCommandLine(Arguments(argc, argv));
  if (early.Action == conversion::TCommandLine::TAction::Help ||
      early.Action == conversion::TCommandLine::TAction::Version) {
    std::fputs(early.Action == conversion::TCommandLine::TAction::Help ? window::UsageText : window::VersionText,
               stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // QApplication takes the user's locale for the C library too
  // (setlocale(LC_ALL, "")), which the catalog's date and number texts follow.
  QApplication application(argc, argv);
  window::InitApplicationIdentity();
  zel::InitThemesActive();

  const conversion::TCommandLine commandLine = conversion::ParseWindowCommandLine(Arguments(argc, argv));
  if (commandLine.Action != conversion::TCommandLine::TAction::Convert) return WrongArguments(commandLine.Error);
  const conversion::TCatalogOptions options = conversion::CatalogOptionsOf(commandLine);
  try {
    conversion::FormatSettingsOf(options);
    conversion::ConversionOptionsOf(options, conversion::EnvironmentLocaleName());
  } catch (...) {
    return WrongArguments(conversion::CurrentFailureText());
  }

  window::TMainForm MainForm;
  if (options.Any()) MainForm.SetGivenOptions(options);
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
  if (!commandLine.Source.empty()) MainForm.ChooseSource(SourceArgument(commandLine.Source));
  MainForm.show();
  const int status = application.exec();
  return conversion::CaughtInterruptSignal() != 0 ? ExitBySignal + conversion::CaughtInterruptSignal() : status;
}
