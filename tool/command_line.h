#pragma once
// The arguments of vrb-import, read without touching any file.

#include <string>
#include <vector>

namespace tool {

inline constexpr const char* VersionText = "vrb-import 1.0.0.2";
inline constexpr const char* UsageText =
    "Usage: vrb-import SOURCE TARGET\n"
    "       vrb-import --check SOURCE\n"
    "Stores every linked picture of the catalog SOURCE in its movie and writes\n"
    "the catalog to TARGET in format 4.1. Relative picture paths are found in\n"
    "SOURCE's folder. Pictures that cannot be loaded are removed from their\n"
    "movie and reported, one line per movie.\n"
    "\n"
    "  --check    report what a conversion of SOURCE would report, and the\n"
    "             totals, without writing anything; exit status 3 when some\n"
    "             picture would fail\n"
    "  --help     show this text\n"
    "  --version  show the program's version\n"
    "  --         end of options: what follows are file names\n";

struct TCommandLine {
  enum class TAction { Convert, Check, Help, Version, Wrong };
  TAction Action = TAction::Wrong;
  std::string Source;
  std::string Target;  // empty for TAction::Check
  std::string Error;  // what is wrong, for TAction::Wrong
};

// `arguments` without the program's name.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace tool
