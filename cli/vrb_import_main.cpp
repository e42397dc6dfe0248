// vrb-import SOURCE TARGET: the conversion run from the shell. Log lines go
// to standard output as they happen; a failure that ends the run goes to
// standard error as the window's error box would show it, after the
// program's name as every error there.
// vrb-import --check SOURCE: the same lines, then the totals, and nothing
// written.
// Only when standard error is a terminal does it also carry the progress
// and, after a conversion, its totals: what pipes and files receive stays
// exactly the log lines.
// --json puts JSON Lines on standard output in place of the log lines, one
// per event of the run and the totals last; --quiet leaves out everything
// but the errors.
// SIGINT, SIGTERM or SIGHUP during a conversion stops it at its next safe
// point: the target stays as it was, standard error says so, and the exit
// status is 128 + the signal's number. One that comes after the target was
// replaced finds the run finished and reported as such; when it cut off the
// last line, standard error says the target was written.
// A reader that goes away early (vrb-import ... | head -1) does not stop a
// conversion: the target is still written, and the exit status tells that
// some lines were lost.

#include <langinfo.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "catalog/movie_list.h"
#include "cli/backup_control.h"
#include "cli/command_line.h"
#include "cli/json_report.h"
#include "cli/locale_output.h"
#include "cli/terminal_progress.h"
#include "conversion/catalog_options.h"
#include "conversion/conversion_run.h"
#include "conversion/default_code_page.h"
#include "conversion/failure_text.h"
#include "conversion/interrupt_signals.h"
#include "conversion/shown_text.h"
#include "conversion/totals_text.h"
#include "runtime/filenames.h"
#include "runtime/locale_settings.h"
#include "runtime/translation.h"

namespace {

enum TExitStatus : int {
  ExitSuccess = 0,
  ExitFailure = 1,
  ExitWrongArguments = 2,
  ExitCheckFoundFailures = 3,
  // TARGET was written but lacks something SOURCE had: the log lines say what.
  ExitTargetLacksSomething = 4,
  // TARGET was replaced, but the system did not confirm that it is on disk.
  ExitUnconfirmedOnDisk = 5,
  // Plus the signal's number, as the shell reports a process that a signal ended.
  ExitBySignal = 128,
};

constexpr const char* CannotWriteOutputText = N_("cannot write to standard output");

void WriteLine(std::FILE* file, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

// Every error line starts with the program's name, so that it can be told
// apart in a script's mixed output; the control characters of the names in
// it are escaped as in the log lines, so that none can steer the terminal
// or forge a line. Its bytes are not converted: the system's reasons in it
// are in the locale's encoding already, the names as the system has them.
void WriteError(const std::string& text) {
  std::string shown;
  try {
    shown = conversion::EscapedControlCharacters(text);
  } catch (const std::bad_alloc&) {
    // Not even room to escape it: the line says what ended the run.
    shown = conversion::OutOfMemoryText;
  }
  WriteLine(stderr, std::string(cli::ProgramName) + ": " + shown);
}

using TReportForm = cli::TCommandLine::TReportForm;

// The run's catalog, left to the system when the process ends: the exit
// frees its memory at once, where releasing it would visit every movie.
// By then the run has written, synced and closed the target, and exit()
// flushes standard output and error as ever. The holder is never destroyed.
// Under AddressSanitizer (g++ builds the sanitized tests) the catalog is
// released as before: its texts hold their blocks through packed
// references that the leak check at exit cannot follow, and the check is
// to see every block freed.
void KeepUntilExit(cat::TRef<cat::TMovieList> catalog) {
#ifdef __SANITIZE_ADDRESS__
  catalog.reset();
#else
  static auto* const kept = new cat::TRef<cat::TMovieList>();
  *kept = std::move(catalog);
#endif
}

// Runs `work` with its report on standard output in `form` and, unless
// quiet, progress on standard error when that is a terminal. A failure that
// ends the run is written to standard error and gives nothing, and
// `failureStatus` the exit status it asks for.
std::optional<conversion::TConversionTotals> Report(
    TReportForm form, const std::function<conversion::TConversionTotals(const conversion::TConversionEvents&)>& work,
    int& failureStatus) {
  std::optional<cli::TTerminalProgress> progress;
  if (form != TReportForm::Quiet && isatty(STDERR_FILENO)) progress.emplace(STDERR_FILENO);
  const bool sharedTerminal = progress && isatty(STDOUT_FILENO);

  const auto writeOut = [&](const std::string& text) {
    // Once the run is to stop, a reader that takes nothing must not hold it up.
    if (conversion::CaughtInterruptSignal() != 0) return;
    if (sharedTerminal) progress->Clear();
    WriteLine(stdout, text);
  };
  const cli::TLocaleOutput shown(nl_langinfo(CODESET));
  cli::TJsonReport json(writeOut);
  conversion::TConversionEvents events;
  events.KeepCatalog = KeepUntilExit;
  if (form == TReportForm::Text) events.Log = [&](const std::string& line) { writeOut(shown(line)); };
  if (form == TReportForm::Json) events.Observer = &json;
  if (progress) {
    events.Progress = [&](int done, int total) { progress->Step(done, total, cli::TProgressClock::now()); };
  }
  std::string failure;
  failureStatus = ExitFailure;
  try {
    return work(events);
  } catch (const conversion::EConversionStopped&) {
    // Not a failure of the run: the caller tells why it stopped.
    throw;
  } catch (const rt::EUnconfirmedWrite& unconfirmed) {
    // Status 1 promises that TARGET is as it was; it is not.
    failure = unconfirmed.Message;
    failureStatus = ExitUnconfirmedOnDisk;
  } catch (...) {
    failure = conversion::CurrentFailureText();
  }
  // The progress line is cleared before the failure takes its place.
  progress.reset();
  WriteError(conversion::ErrorBoxText(failure));
  return std::nullopt;
}

// What ends standard output after a run: `text`, or the totals as `json`.
void WriteLastLine(TReportForm form, const std::string& text, const std::string& json) {
  if (form == TReportForm::Text) WriteLine(stdout, text);
  if (form == TReportForm::Json) WriteLine(stdout, json);
}

// What the options say about a catalog from Windows and about backups,
// ready for the run. Folders named by the user are taken against the
// shell's current folder. Fails for a code page iconv does not know, a
// locale not installed, a folder that is not there and a backup CONTROL
// that names no method; a locale given replaces the process's conventions
// for the catalog's values.
conversion::TConversionOptions ConversionOptionsOf(const cli::TCommandLine& commandLine) {
  const conversion::TCatalogOptions given = cli::CatalogOptionsOf(commandLine);
  if (const auto settings = conversion::FormatSettingsOf(given)) rt::UseFormatSettings(*settings);
  conversion::TConversionOptions options = conversion::ConversionOptionsOf(given, conversion::EnvironmentLocaleName());
  options.Recover = !commandLine.NoRecover;
  options.Backup = cli::BackupPolicyOf(commandLine.Backup, commandLine.BackupControl, commandLine.Suffix,
                                       std::getenv("VERSION_CONTROL"), std::getenv("SIMPLE_BACKUP_SUFFIX"));
  return options;
}

// Unlike the window, the shell's current folder is the base of both names.
int Convert(const cli::TCommandLine& commandLine, const conversion::TConversionOptions& options) {
  std::string target;  // known before the run can stop
  conversion::CatchInterruptSignals();
  std::optional<conversion::TConversionTotals> totals;
  int failureStatus = ExitFailure;
  try {
    totals = Report(
        commandLine.Report,
        [&](const conversion::TConversionEvents& events) {
          const std::string source = rt::ResolvedFileName(commandLine.Source);
          target = rt::ResolvedFileName(commandLine.Target);
          conversion::TConversionEvents stoppable = events;
          stoppable.StopRequested = [] { return conversion::CaughtInterruptSignal() != 0; };
          return conversion::RunConversion(source, target, stoppable, options);
        },
        failureStatus);
  } catch (const conversion::EConversionStopped& stopped) {
    WriteError(conversion::InterruptedText(target, stopped.TargetExisted));
    return ExitBySignal + conversion::CaughtInterruptSignal();
  }
  if (!totals) return failureStatus;
  WriteLastLine(commandLine.Report, rt::Translated(conversion::ConversionFinishedText),
                cli::JsonTotalsLine(*totals, false));
  if (conversion::CaughtInterruptSignal() != 0 && std::ferror(stdout)) {
    // The signal ended a write the reader did not take; the target is
    // written all the same, and the status says so.
    __fpurge(stdout);
    std::clearerr(stdout);
    WriteError(conversion::InterruptedAfterWritingText(target));
  }
  if (commandLine.Report != TReportForm::Quiet && isatty(STDERR_FILENO)) {
    WriteLine(stderr, conversion::RunTotalsText(*totals));
  }
  // A picture that failed, a value emptied or the movies after damage.
  return totals->LostAnything() ? ExitTargetLacksSomething : ExitSuccess;
}

int Check(const cli::TCommandLine& commandLine, const conversion::TConversionOptions& options) {
  int failureStatus = ExitFailure;
  const auto totals = Report(
      commandLine.Report,
      [&](const conversion::TConversionEvents& events) {
        return conversion::CheckConversion(commandLine.Source, events, options);
      },
      failureStatus);
  if (!totals) return failureStatus;
  WriteLastLine(commandLine.Report, conversion::CheckTotalsText(*totals), cli::JsonTotalsLine(*totals, true));
  return totals->LostAnything() ? ExitCheckFoundFailures : ExitSuccess;
}

int Run(const cli::TCommandLine& commandLine) {
  switch (commandLine.Action) {
    case cli::TCommandLine::TAction::Help: std::fputs(rt::Translated(cli::UsageText), stdout); return ExitSuccess;
    case cli::TCommandLine::TAction::Version:
      std::fputs(cli::VersionLineText, stdout);
      std::fputs(rt::Translated(conversion::LicenceText), stdout);
      return ExitSuccess;
    case cli::TCommandLine::TAction::Wrong:
      WriteError(commandLine.Error);
      WriteLine(stderr, rt::Translated(cli::TryHelpText));
      return ExitWrongArguments;
    case cli::TCommandLine::TAction::Check:
    case cli::TCommandLine::TAction::Convert: break;
  }
  // Even the default code page needs memory: no failure comes from outside
  // the handlers.
  std::optional<conversion::TConversionOptions> options;
  try {
    options.emplace(ConversionOptionsOf(commandLine));
  } catch (const std::bad_alloc&) {
    WriteError(conversion::OutOfMemoryText);
    return ExitFailure;
  } catch (...) {
    WriteError(conversion::CurrentFailureText());
    WriteLine(stderr, rt::Translated(cli::TryHelpText));
    return ExitWrongArguments;
  }
  if (commandLine.Action == cli::TCommandLine::TAction::Check) return Check(commandLine, *options);
  return Convert(commandLine, *options);
}

// Every line that standard output lost turns the status into a failure,
// whatever the run achieved; but a run stopped by a signal says so, and
// the lines it did not write are what the stop asked for.
int CheckedStandardOutput(int status) {
  if (status > ExitBySignal && conversion::CaughtInterruptSignal() != 0) {
    // Nor may a line left in the buffer hold up the exit.
    __fpurge(stdout);
    return status;
  }
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  WriteError(rt::Translated(CannotWriteOutputText));
  return ExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  rt::BindTranslations();
  // A closed pipe then fails the writes instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  int status = ExitFailure;
  try {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    status = Run(cli::ParseCommandLine(arguments));
  } catch (...) {
    // Memory that runs out where no run is under way yet, or no more.
    WriteError(conversion::CurrentFailureText());
  }
  return CheckedStandardOutput(status);
}
