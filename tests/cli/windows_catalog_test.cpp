// Catalogs made on Windows, through vrb-import: values written in one
// locale's conventions and read in another's are reported, --locale reads
// them as written, and a catalog with Windows names keeps every picture.

#include <locale.h>
#include <string.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "support/child_process.h"
#include "support/movie_bytes.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::RunProgram;
using support::TTempFolder;

const std::string Program = VRB_IMPORT_PATH;

const std::vector<support::TFieldFixture> Fields = {{"Bought", "ftDate", ""}, {"Price", "ftReal", ""}};

// One movie per convention: German, English (and C), Japanese.
std::vector<std::uint8_t> ValuesCatalog() {
  return support::Catalog41({{1, "de", "German", "", {}, {"24.12.2020", "12,5"}},
                             {2, "en", "English", "", {}, {"12/24/2020", "12.5"}},
                             {3, "ja", "Japanese", "", {}, {"2020/12/24", "12.5"}}},
                            Fields);
}

// A string as the catalog file holds it: 32-bit length, then the bytes.
bool HoldsString(const std::vector<std::uint8_t>& file, const std::string& text) {
  std::string needle(4, '\0');
  for (int i = 0; i < 4; ++i) needle[i] = static_cast<char>((text.size() >> (8 * i)) & 0xFF);
  needle += text;
  return std::search(file.begin(), file.end(), needle.begin(), needle.end()) != file.end();
}

// The C library's text for `errorNumber` in the language of `localeName`,
// or "" when that locale is not installed; LANGUAGE, which would choose
// another language, is set aside meanwhile.
std::string SystemTextOfLocale(int errorNumber, const char* localeName) {
  const locale_t locale = newlocale(LC_ALL_MASK, localeName, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return "";
  const char* language = std::getenv("LANGUAGE");
  const std::string savedLanguage = language != nullptr ? language : "";
  unsetenv("LANGUAGE");
  const std::string text = strerror_l(errorNumber, locale);
  if (language != nullptr) setenv("LANGUAGE", savedLanguage.c_str(), 1);
  freelocale(locale);
  return text;
}

std::string EmptiedLine(const std::string& field, const std::string& type, int count, int movie,
                        const std::string& value) {
  return "Custom field \"" + field + "\" (" + type + "): " + std::to_string(count) +
         (count == 1 ? " value could not be read in this locale and was emptied"
                     : " values could not be read in this locale and were emptied") +
         " (first in movie num=" + std::to_string(movie) + ": \"" + value + "\")\n";
}

TEST(WindowsCatalog, ValuesOfEachLocaleAreKeptOrReported) {
  const struct {
    const char* Name;
    std::string Locale;  // LC_ALL of the run
    std::vector<std::string> Options;
    std::string Lines;              // the emptied-value lines
    std::vector<std::string> Kept;  // the values the target holds, as written back
    int Emptied;                    // as the totals count them
  } cases[] = {
      {"de_DE",
       "de_DE.UTF-8",
       {},
       EmptiedLine("Bought", "date", 2, 2, "12/24/2020") + EmptiedLine("Price", "real", 2, 2, "12.5"),
       {"24.12.2020", "12,500"},
       4},
      {"en_US",
       "en_US.UTF-8",
       {},
       EmptiedLine("Bought", "date", 2, 1, "24.12.2020") + EmptiedLine("Price", "real", 1, 1, "12,5"),
       {"12/24/2020", "12.500"},
       3},
      {"C.UTF-8",
       "C.UTF-8",
       {},
       EmptiedLine("Bought", "date", 2, 1, "24.12.2020") + EmptiedLine("Price", "real", 1, 1, "12,5"),
       {"12/24/2020", "12.500"},
       3},
      {"ja_JP",
       "ja_JP.UTF-8",
       {},
       EmptiedLine("Bought", "date", 2, 1, "24.12.2020") + EmptiedLine("Price", "real", 1, 1, "12,5"),
       {"2020/12/24", "12.500"},
       3},
      {"en_US reading a German catalog",
       "en_US.UTF-8",
       {"--locale=de_DE.UTF-8"},
       EmptiedLine("Bought", "date", 2, 2, "12/24/2020") + EmptiedLine("Price", "real", 2, 2, "12.5"),
       {"24.12.2020", "12,500"},
       4},
      {"C reading a Japanese catalog",
       "C",
       {"--locale", "ja_JP.UTF-8"},
       EmptiedLine("Bought", "date", 2, 1, "24.12.2020") + EmptiedLine("Price", "real", 1, 1, "12,5"),
       {"2020/12/24", "12.500"},
       3},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    TTempFolder folder;
    folder.Write("source.vrb", ValuesCatalog());
    std::vector<std::string> arguments = row.Options;
    arguments.insert(arguments.end(), {folder / "source.vrb", folder / "target.vrb"});
    // English lines whatever the conventions: their language is the translations' tests' business.
    const auto run = RunProgram(Program, arguments, "/", std::chrono::seconds(30), support::TOutput::File,
                                {"LC_ALL=" + row.Locale, "LANGUAGE=en"});
    EXPECT_EQ(row.Lines.empty() ? 0 : 4, run.ExitCode);
    EXPECT_EQ(row.Lines + "Conversion finished successfully\n", run.Out);
    EXPECT_EQ("", run.Err);
    const std::vector<std::uint8_t> target = support::ReadFile(folder / "target.vrb");
    for (const std::string& value : row.Kept) EXPECT_TRUE(HoldsString(target, value)) << value;

    arguments = row.Options;
    arguments.insert(arguments.end(), {"--check", folder / "source.vrb"});
    const auto check = RunProgram(Program, arguments, "/", std::chrono::seconds(30), support::TOutput::File,
                                  {"LC_ALL=" + row.Locale, "LANGUAGE=en"});
    EXPECT_EQ(3, check.ExitCode);
    EXPECT_EQ(row.Lines + "3 movies, 0 linked pictures: 0 would be stored, 0 would fail, 0 already stored, " +
                  std::to_string(row.Emptied) + " values emptied\n",
              check.Out);
  }
}

TEST(WindowsCatalog, ANamedLocaleCodePageOrFolderThatIsNotThereIsAWrongArgument) {
  TTempFolder folder;
  folder.Write("source.vrb", ValuesCatalog());
  const std::string tryHelp = "Try 'vrb-import --help' for more information.\n";
  const struct {
    const char* Name;
    std::vector<std::string> Options;
    std::string Error;
  } cases[] = {
      {"locale",
       {"--locale=xx_NO.UTF-8"},
       "vrb-import: Locale \"xx_NO.UTF-8\" is not installed; `locale -a` lists the installed ones\n" + tryHelp},
      {"code page",
       {"--codepage=CP-NO-SUCH"},
       "vrb-import: Unknown code page \"CP-NO-SUCH\" (iconv --list names the known ones)\n" + tryHelp},
      {"mapping's folder",
       {"--map=C:\\Users\\bob=" + folder / "hme/bob"},
       "vrb-import: Folder \"" + folder / "hme/bob" + "\" given to --map: No such file or directory\n" + tryHelp},
      {"search folder",
       {"--search=" + folder / "nowhere"},
       "vrb-import: Folder \"" + folder / "nowhere" + "\" given to --search: No such file or directory\n" + tryHelp},
      {"search folder that is a file",
       {"--search=" + folder / "source.vrb"},
       "vrb-import: Folder \"" + folder / "source.vrb" + "\" given to --search: Not a directory\n" + tryHelp},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    std::vector<std::string> arguments = row.Options;
    arguments.insert(arguments.end(), {folder / "source.vrb", folder / "target.vrb"});
    const auto result = RunProgram(Program, arguments, "/");
    EXPECT_EQ(2, result.ExitCode);
    EXPECT_EQ(row.Error, result.Err);
    EXPECT_EQ("", result.Out);
    EXPECT_FALSE(support::FileExists(folder / "target.vrb"));
  }
}

// What vrb-import writes of a catalog text in each locale's encoding: the
// catalog's CP1252 decoded, shown as the terminal can, controls escaped.
TEST(WindowsCatalog, LogLinesAreWrittenInTheLocalesEncoding) {
  TTempFolder folder;
  folder.Write("source.vrb", support::Catalog41({{1, "L", "Am\xE9lie\r\nII", "gone.jpg", {}}}));
  const std::string tail = "\", picture=\"gone.jpg\" : Cannot open file \"" + folder / "gone.jpg" +
                           "\". No such file or directory\nConversion finished successfully\n";
  const struct {
    const char* Locale;
    std::string Title;
  } cases[] = {
      {"C.UTF-8", "Am\u00E9lie\\r\\nII"},
      {"C", "Am?lie\\r\\nII"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Locale);
    const auto result =
        RunProgram(Program, {folder / "source.vrb", folder / "target.vrb"}, "/", std::chrono::seconds(30),
                   support::TOutput::File, {"LC_ALL=" + std::string(row.Locale)});
    EXPECT_EQ(4, result.ExitCode);  // its picture failed
    EXPECT_EQ("Movie num=1, label=\"L\", title=\"" + row.Title + tail, result.Out);
  }
}

// Only the catalog's bytes are decoded from its code page: the system's
// reason after a picture's path is left as it is. Under a locale whose
// language the programs have no texts for, the system's reason is English
// like the rest of the line, though the C library speaks that language.
TEST(WindowsCatalog, TheSystemsReasonIsInTheLanguageOfTheLine) {
  const std::string japaneseReason = SystemTextOfLocale(ENOENT, "ja_JP.UTF-8");
  if (japaneseReason.empty()) GTEST_SKIP() << "ja_JP.UTF-8 is not installed";
  if (japaneseReason == "No such file or directory") GTEST_SKIP() << "the C library has no Japanese messages";
  const std::string reason = "No such file or directory";

  const struct {
    const char* Name;
    const char* CodePage;
    std::string Picture;
    std::string Shown;
    std::string ShownPath;  // under the catalog's folder
  } cases[] = {
      {"ASCII name", "CP932", "missing.jpg", "missing.jpg", "missing.jpg"},
      {"CP1252 name", "CP1252", "miss\xE9ing.jpg", "miss\u00E9ing.jpg", "miss\u00E9ing.jpg"},
      {"CP932 name", "CP932", "\x82\xA0.jpg", "\u3042.jpg", "\u3042.jpg"},
      {"CP932 folder and name", "CP932", "\x82\xA0\\\x82\xA2.jpg", "\u3042\\\u3044.jpg", "\u3042/\u3044.jpg"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    TTempFolder folder;
    folder.Write("source.vrb", support::Catalog41({{1, "L", "T", row.Picture, {}}}));
    const auto result =
        RunProgram(Program, {"--codepage", row.CodePage, "--check", folder / "source.vrb"}, "/",
                   std::chrono::seconds(30), support::TOutput::File, {"LC_ALL=ja_JP.UTF-8", "LANGUAGE="});
    EXPECT_EQ(3, result.ExitCode);
    const std::string firstLine = result.Out.substr(0, result.Out.find('\n'));
    EXPECT_EQ("Movie num=1, label=\"L\", title=\"T\", picture=\"" + row.Shown + "\" : Cannot open file \"" +
                  folder / row.ShownPath + "\". " + reason,
              firstLine);
  }
}

// UTF-8 as ISO-8859-1 has it; every character here is below U+0100.
std::string Latin1Of(const std::string& utf8) {
  std::string latin1;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80 || i + 1 == utf8.size()) {
      latin1 += utf8[i];
      continue;
    }
    latin1 += static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
  }
  return latin1;
}

// The system's reason comes in the locale's encoding and is converted from
// it once: a German "ungültig" reaches an ISO-8859-1 terminal as it was,
// not as a text taken for UTF-8 and converted again; whether the picture
// failed to open or to be read. The programs' German texts around it reach
// it as well.
TEST(WindowsCatalog, TheSystemsReasonIsConvertedFromTheLocalesEncodingOnce) {
  const std::string reason = SystemTextOfLocale(EINVAL, "de_DE.UTF-8");  // "Das Argument ist ungültig"
  if (reason.empty()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  if (std::all_of(reason.begin(), reason.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    GTEST_SKIP() << "the C library has no German message with a letter beyond ASCII";
  }
  const locale_t latin1 = newlocale(LC_ALL_MASK, "de_DE.ISO-8859-1", nullptr);
  if (latin1 == nullptr) GTEST_SKIP() << "de_DE.ISO-8859-1 is not installed";
  freelocale(latin1);

  TTempFolder folder;
  folder.Write("unreadable.jpg", {1, 2, 3});
  // The zero byte is what the system refuses in a name, with EINVAL; the
  // other picture's reads fail with EINVAL through the preloaded library.
  folder.Write("source.vrb", support::Catalog41(
                                 {{1, "L", "T", std::string("a\0b.jpg", 7), {}}, {2, "L", "T", "unreadable.jpg", {}}}));
  const std::string opening = "Film Nr=1, Kennung=\"L\", Titel=\"T\", Bild=\"a\\x00b.jpg\" : Datei \"" +
                              folder / "a\\x00b.jpg\" kann nicht ge\u00F6ffnet werden. ";
  const std::string reading = "Film Nr=2, Kennung=\"L\", Titel=\"T\", Bild=\"unreadable.jpg\" : ";
  const std::string linkKept = "; die Verkn\u00FCpfung bleibt";
  const struct {
    const char* Locale;
    std::string Opening, Reading, Reason, LinkKept;
  } cases[] = {
      {"de_DE.UTF-8", opening, reading, reason, linkKept},
      {"de_DE.ISO-8859-1", Latin1Of(opening), Latin1Of(reading), Latin1Of(reason), Latin1Of(linkKept)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Locale);
    const auto result =
        RunProgram("/usr/bin/env",
                   {"LD_PRELOAD=" READ_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0",
                    "READ_FAULT_FILE=" + folder / "unreadable.jpg", "READ_FAULT_OFFSET=0", "READ_FAULT_KIND=einval",
                    "LC_ALL=" + std::string(row.Locale), "LANGUAGE=", Program, "--check", folder / "source.vrb"},
                   "/", std::chrono::seconds(30));
    EXPECT_EQ(3, result.ExitCode);
    // A read the system refused keeps the picture's link.
    const std::string expected = row.Opening + row.Reason + "\n" + row.Reading + row.Reason + row.LinkKept + "\n";
    EXPECT_EQ(expected, result.Out.substr(0, expected.size()));
  }
}

// Mixed-case names, drive paths, a name in CP1252 whose file is UTF-8, and
// German values, converted under an English locale.
TEST(WindowsCatalog, ACatalogFromWindowsKeepsEveryPictureAndValue) {
  TTempFolder folder;
  const std::vector<std::uint8_t> matrix = {'M', 1}, amelie = {'A', 2}, ueber = {'U', 3};
  folder.Write("cat/covers/matrix.jpg", matrix);
  folder.Write("cat/covers/Am\u00E9lie.jpg", amelie);
  folder.Write("bilder/\u00FCber.png", ueber);
  folder.Write(
      "cat/Filme.vrb",
      support::Catalog41({{1, "A1", "Matrix", "Covers\\Matrix.JPG", {}, {"24.12.2020", "12,5"}},
                          {2, "A2", "Am\xE9lie", "C:\\Users\\bob\\Filme\\covers\\Am\xE9lie.jpg", {}, {"1.2.2003", ""}},
                          {3,
                           "A3",
                           "\xDC"
                           "ber",
                           "D:\\Bilder\\\xDC"
                           "BER.PNG",
                           {},
                           {"", "0,25"}}},
                         Fields));
  const std::vector<std::string> options = {"--locale=de_DE.UTF-8", "--map=d:\\bilder=" + folder / "bilder"};
  const std::vector<std::string> environment = {"LC_ALL=en_US.UTF-8"};

  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"--check", folder / "cat/Filme.vrb"});
  const auto check = RunProgram(Program, arguments, "/", std::chrono::seconds(30), support::TOutput::File, environment);
  EXPECT_EQ(0, check.ExitCode);
  EXPECT_EQ("Movie num=1: found \"" + folder / "cat/covers/matrix.jpg\" (case)\n" + "Movie num=2: found \"" +
                folder / "cat/covers/Am\u00E9lie.jpg\" (tail, code page)\n" + "Movie num=3: found \"" +
                folder / "bilder/\u00FCber.png\" (mapping, code page, case)\n" +
                "3 movies, 3 linked pictures: 3 would be stored, 0 would fail, 0 already stored, "
                "3 found by name rules\n",
            check.Out);

  arguments = options;
  arguments.insert(arguments.end(), {folder / "cat/Filme.vrb", folder / "target.vrb"});
  const auto run = RunProgram(Program, arguments, "/", std::chrono::seconds(30), support::TOutput::File, environment);
  EXPECT_EQ(0, run.ExitCode);
  EXPECT_EQ("Conversion finished successfully\n", run.Out);
  EXPECT_EQ("", run.Err);

  const std::vector<std::uint8_t> bytes = support::ReadFile(folder / "target.vrb");
  for (const std::string value : {"24.12.2020", "12,500", "01.02.2003", "0,250"}) {
    EXPECT_TRUE(HoldsString(bytes, value)) << value;
  }
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(3, target->Count());
  const std::vector<std::uint8_t>* expected[] = {&matrix, &amelie, &ueber};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(target->Items(i)->PictureData.has_value());
    EXPECT_EQ(*expected[i], support::PictureBytes(target->Items(i)->PictureData));
  }
  EXPECT_EQ(
      "\xDC"
      "ber",
      target->Items(2)->OriginalTitle());  // catalog texts stay in their code page
  EXPECT_EQ(".PNG", target->Items(2)->Picture());
}

// The options only find what the path as written does not: a catalog whose
// pictures lie where it says gives the same file with and without them.
TEST(WindowsCatalog, OptionsChangeNothingWherePicturesAreFoundAsWritten) {
  TTempFolder folder;
  const std::string sample = std::string(EXAMPLES_PATH) + "/sample.vrb";
  const auto plain = RunProgram(Program, {sample, folder / "plain.vrb"}, "/");
  const auto withOptions = RunProgram(Program,
                                      {"--codepage=CP1251", "--map=C:\\=" + (folder / ""), "--search=" + (folder / ""),
                                       "--locale=C", sample, folder / "options.vrb"},
                                      "/", std::chrono::seconds(30), support::TOutput::File, {"LC_ALL=C.UTF-8"});
  // The sample's missing picture fails both.
  ASSERT_EQ(4, plain.ExitCode);
  ASSERT_EQ(4, withOptions.ExitCode);
  EXPECT_EQ(plain.Out, withOptions.Out);
  const std::vector<std::uint8_t> converted = support::ReadFile(folder / "plain.vrb");
  EXPECT_FALSE(converted.empty());
  EXPECT_EQ(converted, support::ReadFile(folder / "options.vrb"));
}

}  // namespace
