#pragma once
// The arguments of vrb-import, read without touching any file.

#include <string>
#include <vector>

namespace tool {

inline constexpr const char* ProgramName = "vrb-import";
// What follows a usage error's one line.
inline constexpr const char* TryHelpText = "Try 'vrb-import --help' for more information.";
inline constexpr const char* VersionText =
    "vrb-import 1.0.0.2\n"
    "Copyright (C) 2026 The Images import developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
inline constexpr const char* UsageText =
    "Usage: vrb-import [--] SOURCE TARGET\n"
    "  or:  vrb-import --check [--] SOURCE\n"
    "Stores every linked picture of the catalog SOURCE in its movie and writes\n"
    "the catalog to TARGET in format 4.1. Relative picture paths are found in\n"
    "SOURCE's folder. Pictures that cannot be loaded are removed from their\n"
    "movie and reported, one line per movie.\n"
    "\n"
    "      --check    report what a conversion of SOURCE would report, and the\n"
    "                 totals, without writing anything\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the program's version and exit\n"
    "      --         end of options: what follows are file names\n"
    "Long options may be shortened to any unambiguous beginning (--vers).\n"
    "\n"
    "Exit status:\n"
    "  0  done; some pictures may have failed, and their lines say which\n"
    "  1  SOURCE could not be loaded or TARGET could not be written; a\n"
    "     damaged SOURCE is never written over itself\n"
    "  2  wrong arguments\n"
    "  3  --check found a picture that would fail, or a damaged SOURCE\n"
    "  4  SOURCE is damaged: TARGET holds the movies read before the damage\n";

struct TCommandLine {
  enum class TAction { Convert, Check, Help, Version, Wrong };
  TAction Action = TAction::Wrong;
  std::string Source;
  std::string Target;  // empty for TAction::Check
  std::string Error;  // what is wrong, for TAction::Wrong: one line, without the program's name
};

// `arguments` without the program's name. Options follow the C library's
// getopt_long conventions: they may stand among the file names, long ones
// may be abbreviated, "--" ends them and a lone "-" is a file name. The
// first of --help and --version wins over anything after it.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace tool
