/*
 * Holds the fixed texts for the window program's command line as compile-time constants. They are
 * plain data: a change to the options or exit statuses has to be repeated here by hand.
 */
#pragma once
// What import_images says about its command line, which takes the options
// of vrb-import's but --check and the backup ones (conversion/program_arguments.h).

#include "project_version.h"

namespace window {

// The texts below spell this name out again, so a new name has to be entered in each of them.
inline constexpr const char* ProgramName = "import_images";
// Has no newline at its end, unlike VersionText and UsageText, so the code that prints it has to
// add one.
inline constexpr const char* TryHelpText = "Try 'import_images --help' for more information.";
// The version is joined in as a neighbouring string literal, so IMAGES_IMPORT_VERSION must expand
// to a quoted string.
inline constexpr const char* VersionText = "import_images " IMAGES_IMPORT_VERSION
                                           "\n"
                                           "Copyright (C) 2026 The Images import developers.\n"
                                           "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                           "This is free software: you are free to change and redistribute it.\n"
                                           "There is NO WARRANTY, to the extent permitted by law.\n";
// The lines are broken by hand to fit a terminal of 80 columns. In the exit statuses, N is the
// signal's number: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143, SIGHUP is 1 and gives
// 129.
inline constexpr const char* UsageText =
    "Usage: import_images [OPTION]... [--] [FILE]\n"
    "Opens the window of Images import for Vornique Reelbook, with the catalog\n"
    "FILE as the source when one is given.\n"
    "\n"
    "Catalogs from Windows (as vrb-import --help describes them):\n"
    "      --codepage=NAME  the code page of the catalog's texts and names\n"
    "      --map=PREFIX=FOLDER  look for pictures under PREFIX in FOLDER; may be\n"
    "                 repeated\n"
    "      --search=FOLDER  look for the tails of Windows paths in FOLDER too;\n"
    "                 may be repeated\n"
    "      --locale=NAME  the catalog's dates and numbers in the conventions of\n"
    "                 the installed locale NAME\n"
    "These hold for the first run and are then kept for its source catalog;\n"
    "the Options button shows and changes them.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the program's version and exit\n"
    "      --         end of options: what follows is the file name\n"
    "Long options may be shortened to any unambiguous beginning (--vers). The\n"
    "window system's own options (-platform, -stylesheet, ...) are taken too.\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed\n"
    "  2  wrong arguments, an unknown code page, a locale not installed, or a\n"
    "     --map or --search FOLDER that is not there\n"
    "  128 + N  ended by signal N (SIGINT, SIGTERM, SIGHUP)\n";

}  // namespace window
