/*
 * Holds the fixed texts the program prints about its own use and brings the shared argument parser
 * into namespace cli. Texts under N_ are only marked for translation here; the main program passes
 * them through rt::Translated as it prints them, while the version line goes out as it stands. The
 * options, defaults and exit statuses in the usage text are prose that nothing ties to the code,
 * so a change to the parser, the backup rules or TExitStatus needs the same change here. The last
 * status listed is a sum: SIGINT, signal 2, ends a stopped conversion with 130.
 */
#pragma once
// What vrb-import says about its arguments, which conversion/program_arguments.h reads.

#include <optional>
#include <string>
#include <vector>

#include "conversion/program_arguments.h"
#include "project_version.h"
#include "runtime/translation.h"

namespace cli {

// WriteError puts this name and a colon before each error line. The texts below spell the name out
// in their own literals instead of using this constant, so a new name has to be changed in each of
// them, and in the translations, which are looked up by the English text. Whether a text ends in a
// newline follows from how it is printed: the hint has none because WriteLine adds one, while the
// version line and the usage text go through fputs, which adds nothing, and so bring their own.
inline constexpr const char* ProgramName = "vrb-import";
// What follows a usage error's one line.
inline constexpr const char* TryHelpText = N_("Try 'vrb-import --help' for more information.");
// --version: the program and its version, then conversion::LicenceText.
inline constexpr const char* VersionLineText = "vrb-import " IMAGES_IMPORT_VERSION "\n";
// The text's lines as they are printed:
// clang-format off
inline constexpr const char* UsageText = N_(
    "Usage: vrb-import [-b|--backup[=CONTROL]] [-S SUFFIX] [--] SOURCE TARGET\n"
    "  or:  vrb-import --check [--] SOURCE\n"
    "Stores every linked picture of the catalog SOURCE in its movie and writes\n"
    "the catalog to TARGET in format 4.1. Relative picture paths are found in\n"
    "SOURCE's folder. Pictures that cannot be loaded are removed from their\n"
    "movie and reported, one line per movie; one the system failed to read (a\n"
    "disk error, no right to read it) keeps its link for another try.\n"
    "\n"
    "  -b, --backup[=CONTROL]  keep the TARGET that is replaced as a backup, as\n"
    "                 cp does: CONTROL none (off), numbered (t), existing (nil)\n"
    "                 or simple (never); by default $VERSION_CONTROL, else\n"
    "                 existing. It is made only once the new file is complete\n"
    "  -S, --suffix=SUFFIX  the suffix of simple backups (implies -b); by\n"
    "                 default $SIMPLE_BACKUP_SUFFIX, else ~\n"
    "      --check    report what a conversion of SOURCE would report, and the\n"
    "                 totals, without writing anything; each picture found by\n"
    "                 a name rule is listed with the file and the rule\n"
    "      --json     write the report on standard output as JSON Lines: one\n"
    "                 object per event (damaged catalog, picture failed,\n"
    "                 picture found by a name rule, values emptied), then the\n"
    "                 totals; texts in UTF-8, each name's bytes in hexadecimal\n"
    "                 beside it where they differ from that text\n"
    "  -q, --quiet    print nothing but errors; the exit status tells the rest\n"
    "      --no-recover  where SOURCE's movie records are damaged, keep only the\n"
    "                 movies before the damage, instead of reading on from the\n"
    "                 next record that can be proven intact\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the program's version and exit\n"
    "      --         end of options: what follows are file names\n"
    "Long options may be shortened to any unambiguous beginning (--vers).\n"
    "\n"
    "Catalogs from Windows:\n"
    "  A picture not found at its path as written is looked for as Windows\n"
    "  found it: the path decoded from the catalog's code page, each name\n"
    "  without regard to case, as Windows compares names, and for a path such\n"
    "  as C:\\Users\\bob\\a.jpg, \\\\server\\share\\a.jpg or \\Users\\bob\\a.jpg the\n"
    "  mappings given, then its tails (Users\\bob\\a.jpg, bob\\a.jpg, a.jpg) in\n"
    "  SOURCE's folder and in each search folder.\n"
    "      --codepage=NAME  the code page of the catalog's texts and names\n"
    "                 (any name iconv knows; by default the Windows code page\n"
    "                 of the locale's language, CP1252 for English)\n"
    "      --map=PREFIX=FOLDER  look for pictures under PREFIX in FOLDER, as in\n"
    "                 --map='C:\\Users\\bob=/home/bob'; may be repeated, the\n"
    "                 longest matching PREFIX wins\n"
    "      --search=FOLDER  look for the tails of Windows paths in FOLDER too;\n"
    "                 may be repeated, folders are tried in the order given\n"
    "      --locale=NAME  read and write the catalog's dates and numbers in the\n"
    "                 conventions of the installed locale NAME (de_DE.UTF-8)\n"
    "                 instead of the current one\n"
    "Custom values that do not read in the locale are emptied, and reported\n"
    "one line per field after the picture lines.\n"
    "\n"
    "Exit status:\n"
    "  0  done: TARGET holds everything SOURCE had\n"
    "  1  SOURCE could not be loaded, TARGET could not be written or memory\n"
    "     ran out; TARGET is as it was, and a damaged SOURCE is never written\n"
    "     over itself\n"
    "  2  wrong arguments, an unknown code page, a locale not installed, or a\n"
    "     --map or --search FOLDER that is not there\n"
    "  3  --check found a picture that would fail, a value that would be\n"
    "     emptied, or a damaged SOURCE\n"
    "  4  TARGET was written but lacks something SOURCE had: pictures that\n"
    "     failed, values emptied, or movies in damaged parts of SOURCE (with\n"
    "     --no-recover, every movie after the damage)\n"
    "  5  TARGET was written, but the system could not confirm that it is\n"
    "     on disk\n"
    "  128 + N  stopped by signal N (SIGINT, SIGTERM, SIGHUP) during a\n"
    "     conversion; TARGET was not changed (nor created, when there was none)\n");
// clang-format on

// The reading of the arguments, shared with the window program.
using conversion::CatalogOptionsOf;
using conversion::MappingErrorText;
using conversion::ParseCommandLine;
using conversion::TCommandLine;

}  // namespace cli
