#pragma once
// The arguments of both programs, read without touching any file:
// vrb-import's, and the desktop program's, which takes the same options
// but those the window has controls of its own for.

#include <optional>
#include <string>
#include <vector>

#include "conversion/catalog_options.h"
#include "conversion/picture_mapping.h"
#include "runtime/translation.h"

namespace conversion {

// What --version prints after the program's name and version, in both.
// The text's lines as they are printed:
// clang-format off
inline constexpr const char* LicenceText = N_(
    "Copyright (C) 2026 The Images import developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n");
// clang-format on

struct TCommandLine {
  enum class TAction { Convert, Check, Help, Version, Wrong };
  // What standard output carries: the log's lines, JSON Lines (--json), or nothing (--quiet).
  enum class TReportForm { Text, Json, Quiet };
  TAction Action = TAction::Wrong;
  std::string Source;
  std::string Target;  // empty for TAction::Check
  std::string Error;   // what is wrong, for TAction::Wrong: one line, without the program's name
  // For a catalog from Windows; initializers keep {Action, Source, Target, Error} complete.
  std::string CodePage = {};                    // --codepage; empty: the locale's language decides
  std::vector<TPictureMapping> Mappings = {};   // --map, in the order given; targets as typed
  std::vector<std::string> SearchFolders = {};  // --search, in the order given, as typed
  std::string Locale = {};                      // --locale; empty: the process's own
  // Backups of a replaced TARGET, as cp makes them (see backup_control.h).
  bool Backup = false;                            // -b, --backup or -S
  std::optional<std::string> BackupControl = {};  // --backup=CONTROL
  std::optional<std::string> Suffix = {};         // -S, --suffix
  bool NoRecover = false;                         // --no-recover: the movies before damage only
  TReportForm Report = TReportForm::Text;
};

inline constexpr const char* JsonAndQuietText = N_("options '--json' and '--quiet' exclude each other");

// "option '--map' expects PREFIX=FOLDER, with PREFIX a drive (C:\\...), a
// share (\\\\server\\share...) or a rooted folder (\\...), not \"%s\""
std::string MappingErrorText(const std::string& value);

// `arguments` without the program's name. Options follow the C library's
// getopt_long conventions: they may stand among the file names, long ones
// may be abbreviated, "--" ends them and a lone "-" is a file name. The
// first of --help and --version wins over anything after it.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The same for the desktop program, import_images [OPTION]... [FILE]: every
// option but --check and the backup ones (its Start asks before replacing
// and keeps TARGET~); TAction::Convert opens the window, with FILE as the
// source when one is given.
TCommandLine ParseWindowCommandLine(const std::vector<std::string>& arguments);

// The options about a catalog from Windows.
TCatalogOptions CatalogOptionsOf(const TCommandLine& commandLine);

}  // namespace conversion
