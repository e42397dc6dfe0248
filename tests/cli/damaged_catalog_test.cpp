// A catalog whose movie records cannot be read to the end: vrb-import says
// so before anything else, with a line per span it read past (none with
// --no-recover), --check fails, a conversion never writes over the catalog
// itself, and one to another file ends with its own status.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "support/child_process.h"
#include "support/damaged_catalog.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::RunProgram;
using support::TDamage;
using support::TTempFolder;

// Path of the built program, which the build passes in as a macro.
const std::string Program = VRB_IMPORT_PATH;
// Four bytes are enough for a picture here: the tests compare them or count movies, and none of
// them displays the picture.
const std::vector<std::uint8_t> Cover = {'J', 'P', 'G', 7};

// Lists the folder's direct entries, links included, without descending into subfolders. A set
// makes the comparison independent of the order in which the directory is read.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Each row gets a fresh folder, runs the program once and then checks status, both streams, the
// source's bytes and the folder's names. Damage gives 3 for a check, 4 for a conversion to another
// file and 1 for a refused conversion onto the source.
TEST(DamagedCatalog, ReportedFirstAndNeverSavedOverItself) {
  struct TCase {
    const char* Name;
    support::TDamagedCatalog Catalog;             // written as src.vrb
    // Called after src.vrb is written, since a hard link can only be made to a file that exists.
    std::function<void(const TTempFolder&)> Lay;  // more files and links
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Out;  // "%L" stands for the damaged-catalog line, "%P" for the damaged-span line
    std::string Err;  // "%B" stands for the byte where the damage starts, "%S" for the size, "%F" for the folder
    // Also decides whether out.vrb is expected among the folder's names afterwards.
    int MoviesInOut;  // movies in out.vrb, -1 when it must not exist
  };
  const auto nothing = [](const TTempFolder&) {};
  // Takes the target as typed, so a conversion through lnk.vrb is refused under that name, not
  // under the name of the file it leads to. %F and %B stay in the text until the row's folder and
  // catalog are known.
  const auto refused = [](const char* target) {
    return "vrb-import: Unable to save file \"%F" + std::string(target) +
           "\": The source catalog is damaged; saving over it would lose the movies after byte %B.\n";
  };
  const std::string finished = "Conversion finished successfully\n";
  // Five movies with the second damaged: recovery reads past it and keeps 4, while --no-recover
  // stops there and keeps 1.
  const auto lengthField = support::DamagedCatalog(5, 2, TDamage::LengthField);
  // The last of three movies is cut off, so 2 remain and nothing follows the damage.
  const auto tornTail = support::DamagedCatalog(3, 3, TDamage::TornTail);
  // Movie 3 of four is damaged, so the missing picture is reported for movies 1, 2 and 4 only.
  const auto missingPictures = support::DamagedCatalog(4, 3, TDamage::LengthField, "gone.jpg");
  // The in-place rows reach the same file by equal names, a detour through sub, symbolic links on
  // either side and a hard link, so comparing the two names as text would not be enough to pass
  // them.
  const TCase cases[] = {
      {"check",
       lengthField,
       nothing,
       {"--check", "src.vrb"},
       3,
       "%L\n%P\n4 movies, 4 linked pictures: 4 would be stored, 0 would fail, 0 already stored; catalog damaged at "
       "byte %B of %S\n",
       "",
       -1},
      {"check, not recovering",
       lengthField,
       nothing,
       {"--check", "--no-recover", "src.vrb"},
       3,
       "%L\n1 movie, 1 linked picture: 1 would be stored, 0 would fail, 0 already stored; catalog damaged at byte "
       "%B of %S\n",
       "",
       -1},
      {"check, torn tail",
       tornTail,
       nothing,
       {"--check", "src.vrb"},
       3,
       "%L\n%P\n2 movies, 2 linked pictures: 2 would be stored, 0 would fail, 0 already stored; catalog damaged at "
       "byte %B of %S\n",
       "",
       -1},
      {"conversion to another file", lengthField, nothing, {"src.vrb", "out.vrb"}, 4, "%L\n%P\n" + finished, "", 4},
      {"conversion to another file, not recovering",
       lengthField,
       nothing,
       {"--no-recover", "src.vrb", "out.vrb"},
       4,
       "%L\n" + finished,
       "",
       1},
      {"the lines come before the pictures' lines",
       missingPictures,
       nothing,
       {"src.vrb", "out.vrb"},
       4,
       "%L\n%P\n"
       "Movie num=1, label=\"L1\", title=\"T\", picture=\"gone.jpg\" : Cannot open file \"%Fgone.jpg\". No such file "
       "or directory\n"
       "Movie num=2, label=\"L2\", title=\"T\", picture=\"gone.jpg\" : Cannot open file \"%Fgone.jpg\". No such file "
       "or directory\n"
       "Movie num=4, label=\"L4\", title=\"T\", picture=\"gone.jpg\" : Cannot open file \"%Fgone.jpg\". No such file "
       "or directory\n" +
           finished,
       "",
       3},
      {"in place", lengthField, nothing, {"src.vrb", "src.vrb"}, 1, "%L\n%P\n", refused("src.vrb"), -1},
      {"in place, not recovering",
       lengthField,
       nothing,
       {"--no-recover", "src.vrb", "src.vrb"},
       1,
       "%L\n",
       refused("src.vrb"),
       -1},
      {"in place, torn tail", tornTail, nothing, {"src.vrb", "src.vrb"}, 1, "%L\n%P\n", refused("src.vrb"), -1},
      {"in place, spelled another way",
       lengthField,
       [](const TTempFolder& f) { std::filesystem::create_directory(f / "sub"); },
       {"src.vrb", "sub/..//./src.vrb"},
       1,
       "%L\n%P\n",
       refused("src.vrb"),
       -1},
      {"in place through a link as target",
       lengthField,
       [](const TTempFolder& f) { std::filesystem::create_symlink("src.vrb", f / "lnk.vrb"); },
       {"src.vrb", "lnk.vrb"},
       1,
       "%L\n%P\n",
       refused("lnk.vrb"),
       -1},
      {"in place through a link as source",
       lengthField,
       [](const TTempFolder& f) { std::filesystem::create_symlink("src.vrb", f / "lnk.vrb"); },
       {"lnk.vrb", "src.vrb"},
       1,
       "%L\n%P\n",
       refused("src.vrb"),
       -1},
      {"in place through a hard link",
       lengthField,
       [](const TTempFolder& f) { std::filesystem::create_hard_link(f / "src.vrb", f / "hard.vrb"); },
       {"src.vrb", "hard.vrb"},
       1,
       "%L\n%P\n",
       refused("hard.vrb"),
       -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    folder.Write("cover.jpg", Cover);
    folder.Write("src.vrb", c.Catalog.Bytes);
    c.Lay(folder);
    const std::set<std::string> before = Names(folder.Path());
    // Relies on the names standing last and --check standing first: "--no-recover src.vrb out.vrb"
    // has three arguments, and 3 - 2 = 1 picks src.vrb.
    const std::string source = c.Arguments[c.Arguments.size() - (c.Arguments[0] == "--check" ? 1 : 2)];
    const auto expected = [&](std::string text) {
      const auto put = [&](const std::string& mark, const std::string& value) {
        // Goes on behind the inserted value, so a value that happened to contain the mark could
        // not make the loop run forever.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
          text.replace(at, mark.size(), value);
        }
      };
      // Uses the source as typed: when the catalog is opened through lnk.vrb, the line has to name
      // lnk.vrb.
      put("%L", support::DamagedLine(folder / source, c.Catalog));
      put("%P", support::DamagedSpanLine(folder / source, c.Catalog));
      put("%B", std::to_string(c.Catalog.CompleteEnd));
      put("%S", std::to_string(c.Catalog.Bytes.size()));
      // Dividing by an empty name gives the folder's path with its closing slash, which the texts
      // need because they write "%Fgone.jpg" without one.
      put("%F", folder / "");
      return text;
    };

    const auto result = RunProgram(Program, c.Arguments, folder.Path());

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(c.ExitCode, result.ExitCode);
    EXPECT_EQ(expected(c.Out), result.Out);
    EXPECT_EQ(expected(c.Err), result.Err);
    // Holds for every row, whether the run was a check, a conversion elsewhere or a refusal.
    EXPECT_EQ(c.Catalog.Bytes, support::ReadFile(folder / "src.vrb"));
    // Only out.vrb may be new; a temporary or backup file left behind would make the sets differ.
    std::set<std::string> after = before;
    if (c.MoviesInOut >= 0) after.insert("out.vrb");
    EXPECT_EQ(after, Names(folder.Path()));
    // If out.vrb was expected but is missing, the comparison above has already failed, and loading
    // it would only add a confusing second error.
    if (c.MoviesInOut < 0 || !support::FileExists(folder / "out.vrb")) continue;
    const cat::TRef<cat::TMovieList> out(cat::TMovieList::Create());
    out->LoadFromFile(folder / "out.vrb");
    // The new catalog must itself be readable to its end, so the damage was not carried over.
    EXPECT_TRUE(out->LoadOutcome.Complete);
    ASSERT_EQ(c.MoviesInOut, out->Count());
  }
}

// A disk that fails part-way through the records is no damage of the file:
// the check and the conversion both fail to load it, and the man page's
// idiom `vrb-import --check X && vrb-import X X` leaves X alone.
TEST(DamagedCatalog, ADiskErrorFailsTheCheckAndTheConversion) {
  TTempFolder folder;
  // Larger than one read of the stream, so that a later read fails.
  std::vector<support::TMovieFixture> movies;
  // No movie has a picture, so the catalog is the only file the records make the program read.
  for (int number = 1; number <= 4000; ++number) movies.push_back({number, "L", "T", "", {}});
  const std::vector<std::uint8_t> catalog = support::Catalog41(movies);
  folder.Write("src.vrb", catalog);
  // The fault is placed three quarters into the file: for 100000 bytes it would be at 75000. In
  // the lines with a path, / binds tighter than +, so the path is built before it joins the text.
  const std::vector<std::string> environment = {"LD_PRELOAD=" READ_FAULT_SHIM_PATH,
                                                "READ_FAULT_FILE=" + folder / "src.vrb",
                                                "READ_FAULT_OFFSET=" + std::to_string(catalog.size() * 3 / 4),
                                                // The shim comes before the sanitizers' runtime in the sanitizer build.
                                                "ASAN_OPTIONS=verify_asan_link_order=0"};
  const std::string failure = "vrb-import: Unable to load file \"" + folder / "src.vrb" + "\": Input/output error.\n";

  // Both halves of the idiom run separately, because && would skip the conversion once the check
  // had failed.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--check", "src.vrb"}, std::vector<std::string>{"src.vrb", "src.vrb"}}) {
    SCOPED_TRACE(arguments[0]);
    // env takes the leading NAME=VALUE words as settings and the first other word as the program,
    // so the settings must come before Program. They reach only the child, not this test.
    std::vector<std::string> command = environment;
    command.push_back(Program);
    command.insert(command.end(), arguments.begin(), arguments.end());

    const auto result = RunProgram("/usr/bin/env", command, folder.Path());

    ASSERT_FALSE(result.TimedOut);
    // Status 1 and an empty output set this apart from damage, where a check ends with 3 and
    // prints the damage lines.
    EXPECT_EQ(1, result.ExitCode);
    EXPECT_EQ("", result.Out);
    EXPECT_EQ(failure, result.Err);
    // This read is made by the test process, where the shim is not loaded, so it sees the whole
    // file.
    EXPECT_EQ(catalog, support::ReadFile(folder / "src.vrb"));
    EXPECT_EQ(std::set<std::string>{"src.vrb"}, Names(folder.Path()));
  }
}

// A catalog read to its end converts in place as before.
TEST(DamagedCatalog, ACompleteCatalogStillConvertsInPlace) {
  TTempFolder folder;
  folder.Write("cover.jpg", Cover);
  folder.Write("src.vrb", support::Catalog41({{1, "", "", "cover.jpg", {}}, {2, "", "", "cover.jpg", {}}}));

  const auto result = RunProgram(Program, {"src.vrb", "src.vrb"}, folder.Path());

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(0, result.ExitCode);
  EXPECT_EQ("Conversion finished successfully\n", result.Out);
  EXPECT_EQ("", result.Err);
  const cat::TRef<cat::TMovieList> converted(cat::TMovieList::Create());
  converted->LoadFromFile(folder / "src.vrb");
  // ASSERT, because Items(1), the second movie, exists only if both were read back.
  ASSERT_EQ(2, converted->Count());
  // The catalog only named cover.jpg before, so finding its bytes in the record shows that the
  // picture was stored.
  EXPECT_EQ(Cover, support::PictureBytes(converted->Items(1)->PictureData));
}

}  // namespace
