/*
 * Sorts the arguments into options and file names in one pass, then checks that the number of
 * names suits the chosen action. The result starts out as Wrong, so a return that has set just
 * Error already reports a usage error.
 */
#include "tool/command_line.h"

namespace tool {

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine result;
  std::vector<std::string> fileNames;
  bool optionsEnded = false;
  bool check = false;
  for (const std::string& argument : arguments) {
    // The size is tested before the first character is read, so an empty argument counts as a file
    // name, as a lone "-" does.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      fileNames.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--check") {
      check = true;
    } else if (argument == "--help") {
      result.Action = TCommandLine::TAction::Help;
      return result;
    } else if (argument == "--version") {
      result.Action = TCommandLine::TAction::Version;
      return result;
    } else {
      result.Error = "Unknown option \"" + argument + "\"";
      return result;
    }
  }
  // Decided after the loop, so --check may stand before or after its file name.
  if (check) {
    if (fileNames.size() != 1) {
      result.Error = "Expected one source file to check, got " + std::to_string(fileNames.size()) + " names";
      return result;
    }
    result.Action = TCommandLine::TAction::Check;
    result.Source = fileNames[0];
    return result;
  }
  if (fileNames.size() != 2) {
    result.Error = "Expected a source and a target file, got " + std::to_string(fileNames.size()) +
                   (fileNames.size() == 1 ? " name" : " names");
    return result;
  }
  result.Action = TCommandLine::TAction::Convert;
  result.Source = fileNames[0];
  result.Target = fileNames[1];
  return result;
}

}  // namespace tool
