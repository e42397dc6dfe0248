// vrb-import SOURCE TARGET: the conversion run from the shell. Log lines go
// to standard output as they happen; a failure that ends the run goes to
// standard error as the window's error box would show it.

#include <clocale>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/filenames.h"
#include "tool/command_line.h"
#include "tool/conversion_run.h"

namespace {

// Scripts can rely on these numbers: UsageText lists them as exit statuses.
constexpr int ExitFailure = 1;
constexpr int ExitWrongArguments = 2;

void WriteLine(std::FILE* file, const std::string& text) {
  // Written by length, since a line may quote catalog texts that hold zero bytes, where fputs
  // would stop.
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  // Flushed line by line, so that a pipe or a log file receives each line while the run goes on.
  std::fflush(file);
}

int Convert(const tool::TCommandLine& commandLine) {
  tool::TConversionEvents events;
  events.Log = [](const std::string& line) { WriteLine(stdout, line); };
  try {
    // Both names are expanded here first, because RunConversion would take a relative target from
    // the source's folder.
    tool::RunConversion(rt::ExpandFileName(commandLine.Source),
                        rt::ExpandFileName(commandLine.Target), events);
  } catch (const rt::Exception& e) {
    WriteLine(stderr, tool::ErrorBoxText(e.Message));
    return ExitFailure;
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the one for std::exception, the base class, which would
    // otherwise catch it and show what() in place of this text.
    WriteLine(stderr, tool::ErrorBoxText(tool::OutOfMemoryText));
    return ExitFailure;
  } catch (const std::exception& e) {
    WriteLine(stderr, tool::ErrorBoxText(e.what()));
    return ExitFailure;
  }
  WriteLine(stdout, tool::ConversionFinishedText);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A C program starts in the "C" locale; this call takes over the one set in the user's
  // environment.
  std::setlocale(LC_ALL, "");
  // Skips the program's name. With argc at 0 both ends are argv and the list is empty.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const tool::TCommandLine commandLine = tool::ParseCommandLine(arguments);
  switch (commandLine.Action) {
    case tool::TCommandLine::TAction::Help:
      std::fputs(tool::UsageText, stdout);
      return 0;
    case tool::TCommandLine::TAction::Version:
      WriteLine(stdout, tool::VersionText);
      return 0;
    case tool::TCommandLine::TAction::Wrong:
      // The error goes to standard error with the usage, so captured standard output stays free of
      // both.
      std::fprintf(stderr, "vrb-import: %s\n%s", commandLine.Error.c_str(), tool::UsageText);
      return ExitWrongArguments;
    case tool::TCommandLine::TAction::Convert:
      break;
  }
  return Convert(commandLine);
}
