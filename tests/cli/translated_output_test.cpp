// vrb-import in the user's language: which language each environment gets,
// every line of a run in it (the system's reason included), and English
// byte for byte as it always was wherever no translation applies.

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "support/child_process.h"
#include "support/damaged_catalog.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::RunProgram;
using support::TTempFolder;

const std::string Program = VRB_IMPORT_PATH;

enum class TLanguage { English, German, French };

// What each run writes, in one language. The system's reasons are the C
// library's own translations (libc-l10n).
struct TTexts {
  // Each text but HelpStart ends with its newline, so that tests can join them with + and compare
  // the complete output. The % marks are filled in by Replaced.
  std::string MissingPicture;  // %F: the folder
  std::string Finished;
  std::string Damaged;        // %F, %B: byte of the damage, %S: size, and the movies read: 7
  std::string DamagedSpan;    // %L: the file's last byte; no movie after the damage
  std::string DamagedTotals;  // the same, grouped in thousands
  std::string Emptied;
  std::string UsageError;
  std::string HelpStart;  // the usage's first word
};

// Values go to the fields by position, and neighbouring literals join into one: a comma lost or
// added between two lines moves every later text to the wrong field.
const TTexts English = {
    "Movie num=1, label=\"L\", title=\"T\", picture=\"gone.jpg\" : Cannot open file \"%Fgone.jpg\". No such file "
    "or directory\n",
    "Conversion finished successfully\n",
    "Catalog \"%Fsource.vrb\" is damaged at byte %B of %S; movies read before it: 7\n",
    "Catalog \"%Fsource.vrb\": bytes %B to %L could not be read; movies recovered after them: 0\n",
    "7 movies, 0 linked pictures: 0 would be stored, 0 would fail, 0 already stored; catalog damaged at byte %B of "
    "%S\n",
    "Custom field \"Count\" (integer): 2 values could not be read in this locale and were emptied (first in movie "
    "num=1: \"12x\")\n",
    "vrb-import: Expected a source and a target file, got 1 name\nTry 'vrb-import --help' for more information.\n",
    "Usage: vrb-import ",
};

const TTexts German = {
    "Film Nr=1, Kennung=\"L\", Titel=\"T\", Bild=\"gone.jpg\" : Datei \"%Fgone.jpg\" kann nicht ge\u00F6ffnet werden. "
    "Datei oder Verzeichnis nicht gefunden\n",
    "Umwandlung erfolgreich abgeschlossen\n",
    "Katalog \"%Fsource.vrb\" ist ab Byte %B von %S besch\u00E4digt; davor gelesene Filme: 7\n",
    "Katalog \"%Fsource.vrb\": Bytes %B bis %L waren nicht lesbar; danach wiederhergestellte Filme: 0\n",
    "7 Filme, 0 verkn\u00FCpfte Bilder: 0 zu speichern, 0 nicht ladbar, 0 bereits gespeichert; Katalog ab Byte %B von "
    "%S besch\u00E4digt\n",
    "Eigenes Feld \"Count\" (Ganzzahl): 2 Werte waren in diesem Gebietsschema nicht lesbar und wurden geleert "
    "(zuerst in Film Nr=1: \"12x\")\n",
    "vrb-import: Eine Quell- und eine Zieldatei erwartet, erhalten: 1 Name\n'vrb-import --help' gibt weitere "
    "Informationen.\n",
    "Aufruf: vrb-import ",
};

const TTexts French = {
    "Film n\u00B0=1, \u00E9tiquette=\"L\", titre=\"T\", image=\"gone.jpg\" : Impossible d'ouvrir le fichier "
    "\"%Fgone.jpg\". Aucun fichier ou dossier de ce type\n",
    "Conversion termin\u00E9e avec succ\u00E8s\n",
    "Le catalogue \"%Fsource.vrb\" est endommag\u00E9 \u00E0 l'octet %B sur %S ; films lus avant : 7\n",
    "Le catalogue \"%Fsource.vrb\" : les octets %B \u00E0 %L n'ont pas pu \u00EAtre lus ; films "
    "r\u00E9cup\u00E9r\u00E9s apr\u00E8s eux : 0\n",
    // French counts zero in the singular.
    "7 films, 0 image li\u00E9e : 0 \u00E0 stocker, 0 en \u00E9chec, 0 d\u00E9j\u00E0 en place ; catalogue "
    "endommag\u00E9 \u00E0 l'octet %B sur %S\n",
    "Champ personnalis\u00E9 \"Count\" (entier) : 2 valeurs n'ont pas pu \u00EAtre lues dans cette locale et ont "
    "\u00E9t\u00E9 vid\u00E9es (d'abord dans le film n\u00B0=1 : \"12x\")\n",
    "vrb-import: Un fichier source et un fichier cible attendus, re\u00E7u : 1 nom\nEssayez 'vrb-import --help' pour "
    "plus d'informations.\n",
    "Usage : vrb-import ",
};

const TTexts& TextsOf(TLanguage language) {
  switch (language) {
    case TLanguage::German: return German;
    case TLanguage::French: return French;
    default: return English;
  }
}

// 1234 as each language groups it.
std::string Grouped(std::int64_t number, TLanguage language) {
  // Works from the right, so an insertion never shifts a place still to come: 1234567 gets a
  // separator at 4, then at 1, giving 1,234,567 in English. Up to three digits stay as they are.
  // The number must not be negative, since a minus sign would count as a digit.
  std::string digits = std::to_string(number);
  const std::string separator = language == TLanguage::German ? "." : language == TLanguage::French ? " " : ",";
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), separator);
  return digits;
}

std::string Replaced(std::string text, const std::string& placeholder, const std::string& value) {
  // The search resumes behind the inserted value, so a value that contains the placeholder is not
  // replaced again. The placeholder must not be empty: it would be found at every step and the
  // loop would not end.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  // The newline that ends the text adds no empty last line; blank lines within it are kept.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct TEnvironment {
  // Also the source of the test's name, so it must stay unique once its punctuation has become
  // underscores.
  const char* Name;
  std::vector<std::string> Variables;  // LANGUAGE always set, so that the test's own cannot count
  TLanguage Language;
};

// An empty LC_ALL counts as unset, which is how the LC_MESSAGES row lets that variable choose the
// language over LANG. Nothing here skips a row whose locale is not installed.
const TEnvironment Environments[] = {
    {"de_DE.UTF-8", {"LC_ALL=de_DE.UTF-8", "LANGUAGE="}, TLanguage::German},
    {"fr_FR.UTF-8", {"LC_ALL=fr_FR.UTF-8", "LANGUAGE="}, TLanguage::French},
    {"en_US.UTF-8", {"LC_ALL=en_US.UTF-8", "LANGUAGE="}, TLanguage::English},
    {"C.UTF-8", {"LC_ALL=C.UTF-8", "LANGUAGE="}, TLanguage::English},
    {"LANGUAGE=de:fr over en_US", {"LC_ALL=en_US.UTF-8", "LANGUAGE=de:fr"}, TLanguage::German},
    {"LANGUAGE=fr:de over de_DE", {"LC_ALL=de_DE.UTF-8", "LANGUAGE=fr:de"}, TLanguage::French},
    {"LANGUAGE with no translation first", {"LC_ALL=en_US.UTF-8", "LANGUAGE=ja:fr"}, TLanguage::French},
    {"LC_MESSAGES alone", {"LC_ALL=", "LANG=C.UTF-8", "LC_MESSAGES=de_DE.UTF-8", "LANGUAGE="}, TLanguage::German},
    // As gettext does: under the C locale LANGUAGE does not count.
    {"C with LANGUAGE=de", {"LC_ALL=C", "LANGUAGE=de"}, TLanguage::English},
    {"POSIX", {"LC_ALL=POSIX", "LANGUAGE="}, TLanguage::English},
    {"LANGUAGE=en over de_DE", {"LC_ALL=de_DE.UTF-8", "LANGUAGE=en"}, TLanguage::English},
    // No Japanese texts: English, the system's reason too, though the C library has Japanese.
    {"ja_JP.UTF-8", {"LC_ALL=ja_JP.UTF-8", "LANGUAGE="}, TLanguage::English},
};

class TranslatedOutput : public testing::TestWithParam<TEnvironment> {
protected:
  // All runs of these tests go through here, so that each gets the variables of its row. The
  // program starts in / unless told otherwise, hence the full paths in the arguments.
  support::TProcessResult Run(const std::vector<std::string>& arguments, const std::string& folder = "/") {
    return RunProgram(Program, arguments, folder, std::chrono::seconds(30), support::TOutput::File,
                      GetParam().Variables);
  }
  const TTexts& Texts() const { return TextsOf(GetParam().Language); }
};

TEST_P(TranslatedOutput, MissingPicture) {
  TTempFolder folder;
  folder.Write("source.vrb", support::Catalog41({{1, "L", "T", "gone.jpg", {}}}));
  const auto run = Run({folder / "source.vrb", folder / "target.vrb"});
  EXPECT_EQ(4, run.ExitCode);
  // folder / "" is the folder's path with the slash at its end, which is why the texts write %F
  // directly before the file name.
  EXPECT_EQ(Replaced(Texts().MissingPicture, "%F", folder / "") + Texts().Finished, run.Out);
  EXPECT_EQ("", run.Err);
}

TEST_P(TranslatedOutput, DamagedCatalog) {
  TTempFolder folder;
  // Large enough for the totals to group the byte numbers.
  const support::TDamagedCatalog damaged = support::DamagedCatalog(8, 8, support::TDamage::TornTail, "");
  // Below 1000 a grouped number looks like a plain one, and the check of the totals would prove
  // nothing about grouping.
  ASSERT_GE(damaged.CompleteEnd, 1000);
  folder.Write("source.vrb", damaged.Bytes);
  // The two log lines give byte numbers as plain digits in every language; the totals alone group
  // them, as 1,234 in English and 1.234 in German.
  const auto withNumbers = [&](std::string text, bool grouped) {
    const TLanguage language = grouped ? GetParam().Language : TLanguage::English;
    text = Replaced(text, "%B", grouped ? Grouped(damaged.CompleteEnd, language) : std::to_string(damaged.CompleteEnd));
    text = Replaced(text, "%S",
                    grouped ? Grouped(static_cast<std::int64_t>(damaged.Bytes.size()), language)
                            : std::to_string(damaged.Bytes.size()));
    // Bytes count from 0, so the last of 5000 is byte 4999.
    text = Replaced(text, "%L", std::to_string(damaged.Bytes.size() - 1));
    // The folder goes in last: were it first, a % mark that happened to stand in its path would be
    // replaced as well.
    return Replaced(text, "%F", folder / "");
  };
  const std::string line = withNumbers(Texts().Damaged, false) + withNumbers(Texts().DamagedSpan, false);

  const auto run = Run({folder / "source.vrb", folder / "target.vrb"});
  EXPECT_EQ(4, run.ExitCode);
  EXPECT_EQ(line + Texts().Finished, run.Out);
  // The check reads the same catalog and is given no target: the same damage lines, then the
  // totals where the conversion reports its success, and status 3 instead of 4.
  const auto check = Run({"--check", folder / "source.vrb"});
  EXPECT_EQ(3, check.ExitCode);
  EXPECT_EQ(line + withNumbers(Texts().DamagedTotals, true), check.Out);
}

TEST_P(TranslatedOutput, EmptiedValues) {
  TTempFolder folder;
  // Read in no locale's conventions.
  folder.Write("source.vrb", support::Catalog41({{1, "L", "T", "", {}, {"12x"}}, {2, "L", "T", "", {}, {"12x"}}},
                                                {{"Count", "ftInteger", ""}}));
  // Both movies hold "12x" in the integer field, so the one line for the field counts 2 and names
  // movie 1 as the first. No picture is linked: the emptied values alone make the status 4.
  const auto run = Run({folder / "source.vrb", folder / "target.vrb"});
  EXPECT_EQ(4, run.ExitCode);
  EXPECT_EQ(Texts().Emptied + Texts().Finished, run.Out);
}

// The JSON's names are for scripts: English in every language; only the
// message member, the log line's end, is the user's.
TEST_P(TranslatedOutput, JsonNamesStayEnglish) {
  TTempFolder folder;
  folder.Write("source.vrb", support::Catalog41({{1, "L", "T", "", {}, {"12x"}}}, {{"Count", "ftInteger", ""}}));
  const auto run = Run({"--json", "--check", folder / "source.vrb"});
  EXPECT_EQ(3, run.ExitCode);
  // The event is compared just up to its type, as the message further on differs by language.
  EXPECT_NE(std::string::npos, run.Out.find("{\"event\":\"values_emptied\",\"field\":\"Count\",\"type\":\"integer\""))
      << run.Out;
}

TEST_P(TranslatedOutput, UsageError) {
  const auto run = Run({"only-one.vrb"});
  EXPECT_EQ(2, run.ExitCode);
  EXPECT_EQ(Texts().UsageError, run.Err);
  EXPECT_EQ("", run.Out);
}

TEST_P(TranslatedOutput, Help) {
  const auto run = Run({"--help"});
  EXPECT_EQ(0, run.ExitCode);
  // English must match in full, and stops here because the search for leftover English lines below
  // would find every one.
  if (GetParam().Language == TLanguage::English) {
    EXPECT_EQ(cli::UsageText, run.Out);
    return;
  }
  // substr with a start of 0 is valid on output of any length, so an empty help fails the
  // comparison instead of throwing.
  EXPECT_EQ(Texts().HelpStart, run.Out.substr(0, Texts().HelpStart.size()));
  // Not one line left in English.
  const std::vector<std::string> englishLines = Lines(cli::UsageText);
  const std::set<std::string> english(englishLines.begin(), englishLines.end());
  const std::vector<std::string> lines = Lines(run.Out);
  // A translation may wrap into up to two lines fewer. Without this bound, a help cut off after
  // its first line could pass the loop below, which only looks at the lines that are there.
  EXPECT_GE(lines.size(), englishLines.size() - 2);
  for (const std::string& line : lines) {
    if (!line.empty()) {
      EXPECT_EQ(0U, english.count(line)) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Environments, TranslatedOutput, testing::ValuesIn(Environments),
                         [](const testing::TestParamInfo<TEnvironment>& info) {
                           // GoogleTest takes letters, digits and underscores in a test name:
                           // "de_DE.UTF-8" becomes de_DE_UTF_8. isalnum is undefined for a
                           // negative char, hence the cast.
                           std::string name;
                           for (const char c : std::string(info.param.Name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
