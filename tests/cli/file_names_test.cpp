// SOURCE and TARGET as the shell gives them: odd characters, symbolic
// links, "..", a trailing slash, a current folder that has gone. Each case
// runs vrb-import as a child and looks at what it printed and at the files
// it left.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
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

// Runs the program under test on small catalogs laid out in temporary folders, and checks how it
// resolves the names it is given. The first test is a table: each case lays out its files, runs
// the program with that folder as the current one, then has its exit code, both output streams and
// the files left compared with what the case states. The second test starts the program through a
// shell standing in a removed folder. Both build catalogs with the same helper, and the table
// judges a conversion by the picture bytes read back from the written catalog.
const std::string Program = VRB_IMPORT_PATH;
const std::vector<std::uint8_t> Cover = {'J', 'P', 'G', 1};
// Differs from Cover in its last byte only, so comparing the stored picture tells which of two
// candidate files was read.
const std::vector<std::uint8_t> OtherCover = {'J', 'P', 'G', 2};
const std::vector<std::uint8_t> NoCatalog = {'k', 'e', 'e', 'p'};

// The number, label and title fixed here reappear in the log line expected for a missing picture,
// so they must change together.
std::vector<std::uint8_t> CatalogLinking(const std::string& picture) {
  return support::Catalog41({{1, "L", "T", picture, {}}});
}

// `target` is stored as given, so a relative one is resolved from the link's own folder:
// "../data/films.vrb" at home/films.vrb leads to data/films.vrb.
void Link(const TTempFolder& folder, const std::string& target, const std::string& link) {
  std::filesystem::create_directories(std::filesystem::path(folder / link).parent_path());
  std::filesystem::create_symlink(target, folder / link);
}

// "%F" stands for the test's folder (ending in '/').
std::string WithFolder(std::string text, const std::string& folder) {
  // The search resumes behind the inserted folder name, so a "%F" inside that name is not replaced
  // again. With the folder "/t/", a match at 1 puts the next search at 1 + 3 = 4.
  for (std::size_t at = text.find("%F"); at != std::string::npos; at = text.find("%F", at + folder.size())) {
    text.replace(at, 2, folder);
  }
  return text;
}

// The stored picture of the only movie of the catalog at `path`; empty when
// it has none.
std::vector<std::uint8_t> StoredPicture(const std::string& path) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(path);
  // Items(0) needs a movie to be there; the exception fails the running test instead, and its
  // remaining cases are not run.
  if (list->Count() != 1) throw std::runtime_error(path + " holds " + std::to_string(list->Count()) + " movies");
  return support::PictureBytes(list->Items(0)->PictureData);
}

TEST(FileNames, SourceAndTargetAsTheSystemReadsThem) {
  // The cases fill these fields by position, so a field added or moved here shifts the values in
  // each of them. File names are relative to the case's folder.
  struct TCase {
    const char* Name;
    std::function<void(const TTempFolder&)> Lay;
    std::vector<std::string> Arguments;  // run in the test's folder
    int ExitCode;
    std::string Out, Err;
    // Catalogs with the picture their movie stores afterwards (empty: none).
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Catalogs;
    // Files that must still hold exactly NoCatalog.
    std::vector<std::string> Untouched;
    std::vector<std::string> Links;  // still symbolic links
  };
  const std::string finished = "Conversion finished successfully\n";
  const TCase cases[] = {
      {"colon in the source's name",
       [](const TTempFolder& f) {
         f.Write("films 10:30.vrb", CatalogLinking("cover.jpg"));
         f.Write("cover.jpg", Cover);
       },
       {"films 10:30.vrb", "out.vrb"},
       0,
       finished,
       "",
       {{"out.vrb", Cover}},
       {},
       {}},
      {"backslash in the source's name",
       [](const TTempFolder& f) {
         // The name holds a single backslash, which is an ordinary character in a Linux file name
         // and separates no folders.
         f.Write("films\\2024.vrb", CatalogLinking("cover.jpg"));
         f.Write("cover.jpg", Cover);
       },
       {"films\\2024.vrb", "out.vrb"},
       0,
       finished,
       "",
       {{"out.vrb", Cover}},
       {},
       {}},
      {"source is a link, pictures beside the file it points to",
       [](const TTempFolder& f) {
         f.Write("data/films.vrb", CatalogLinking("covers/a.jpg"));
         f.Write("data/covers/a.jpg", Cover);
         // Source and target are this same link: the save has to land in data/films.vrb and leave
         // the link in place. The picture exists only under data/, so it is found only by
         // following the link.
         Link(f, "../data/films.vrb", "home/films.vrb");
       },
       {"home/films.vrb", "home/films.vrb"},
       0,
       finished,
       "",
       {{"data/films.vrb", Cover}},
       {},
       {"home/films.vrb"}},
      {"source is a link, a picture beside the link comes first",
       [](const TTempFolder& f) {
         f.Write("data/films.vrb", CatalogLinking("covers/a.jpg"));
         f.Write("data/covers/a.jpg", Cover);
         // Both folders offer covers/a.jpg; the expected OtherCover shows that the link's folder
         // is searched before that of the file it points to.
         f.Write("home/covers/a.jpg", OtherCover);
         Link(f, "../data/films.vrb", "home/films.vrb");
       },
       {"home/films.vrb", "out.vrb"},
       0,
       finished,
       "",
       {{"out.vrb", OtherCover}},
       {},
       {}},
      {"source is a link, picture in neither folder",
       [](const TTempFolder& f) {
         // With the picture in neither folder the catalog is still written, the exit code is 4,
         // and the message names the path beside the link, not the one under data/.
         f.Write("data/films.vrb", CatalogLinking("covers/gone.jpg"));
         Link(f, "../data/films.vrb", "home/films.vrb");
       },
       {"home/films.vrb", "out.vrb"},
       4,
       "Movie num=1, label=\"L\", title=\"T\", picture=\"covers/gone.jpg\" : Cannot open file "
       "\"%Fhome/covers/gone.jpg\". No such file or directory\n" +
           finished,
       "",
       {{"out.vrb", {}}},
       {},
       {}},
      {"'..' in the target after a link to a folder",
       [](const TTempFolder& f) {
         f.Write("one.vrb", CatalogLinking("cover.jpg"));
         f.Write("cover.jpg", Cover);
         f.Write("real/sub/keep", NoCatalog);
         // The system follows lnk to real/sub before taking "..", so lnk/../new.vrb is
         // real/new.vrb. Shortening the name as text would give this file instead, which must keep
         // its bytes.
         f.Write("new.vrb", NoCatalog);
         Link(f, "real/sub", "lnk");
       },
       {"one.vrb", "lnk/../new.vrb"},
       0,
       finished,
       "",
       {{"real/new.vrb", Cover}},
       {"new.vrb"},
       {"lnk"}},
      {"'..' in the source after a link to a folder",
       [](const TTempFolder& f) {
         f.Write("real/one.vrb", CatalogLinking("cover.jpg"));
         f.Write("real/cover.jpg", Cover);
         f.Write("real/sub/keep", NoCatalog);
         // Both catalogs have the same bytes, so only the picture beside each shows which was
         // opened: Cover for real/one.vrb, OtherCover for the one reached by dropping "lnk/.." as
         // text.
         f.Write("one.vrb", CatalogLinking("cover.jpg"));
         f.Write("cover.jpg", OtherCover);
         Link(f, "real/sub", "lnk");
       },
       {"lnk/../one.vrb", "out.vrb"},
       0,
       finished,
       "",
       {{"out.vrb", Cover}},
       {},
       {}},
      {"target in a missing folder, trailing slash",
       [](const TTempFolder& f) { f.Write("one.vrb", CatalogLinking("")); },
       {"one.vrb", "missing/"},
       1,
       "",
       "vrb-import: Cannot create file \"%Fmissing/\". No such file or directory.\n",
       {},
       {},
       {}},
      {"target an existing folder, trailing slash",
       [](const TTempFolder& f) {
         f.Write("one.vrb", CatalogLinking(""));
         // Writing a file inside makes the folder exist, and the file is checked afterwards to be
         // untouched.
         f.Write("there/keep", NoCatalog);
       },
       {"one.vrb", "there/"},
       1,
       "",
       "vrb-import: Cannot create file \"%Fthere/\". Is a directory.\n",
       {},
       {"there/keep"},
       {}},
      {"target a file, trailing slash",
       [](const TTempFolder& f) {
         f.Write("one.vrb", CatalogLinking(""));
         f.Write("file", NoCatalog);
       },
       {"one.vrb", "file/"},
       1,
       "",
       "vrb-import: Cannot create file \"%Ffile/\". Not a directory.\n",
       {},
       {"file"},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    c.Lay(folder);

    const auto result = RunProgram(Program, c.Arguments, folder.Path());

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(c.ExitCode, result.ExitCode);
    EXPECT_EQ(WithFolder(c.Out, folder / ""), result.Out);
    EXPECT_EQ(WithFolder(c.Err, folder / ""), result.Err);
    for (const auto& [name, picture] : c.Catalogs) {
      SCOPED_TRACE(name);
      // A missing catalog is reported here and passed over, so the case's other checks still run.
      if (!support::FileExists(folder / name)) {
        ADD_FAILURE() << "not written";
        continue;
      }
      EXPECT_EQ(picture, StoredPicture(folder / name));
    }
    for (const std::string& name : c.Untouched) EXPECT_EQ(NoCatalog, support::ReadFile(folder / name)) << name;
    // is_symlink looks at the entry itself, so a save that replaced the link with a regular file
    // fails here.
    for (const std::string& name : c.Links) EXPECT_TRUE(std::filesystem::is_symlink(folder / name)) << name;
  }
}

// A shell whose current folder has been removed still hands relative names
// on; there is no folder left to find them in, and "/" is not it.
TEST(FileNames, RelativeNamesFailWhenTheCurrentFolderHasGone) {
  TTempFolder folder;
  folder.Write("one.vrb", CatalogLinking(""));
  // The target case checks for this name in "/" and removes it there, so a random number keeps it
  // from matching a file that already exists.
  const std::string unlikely = "vrb-gone-" + std::to_string(std::random_device()()) + ".vrb";
  struct TCase {
    const char* Name;
    // `Named` is whichever of the two names is relative, the one the error message must quote.
    std::string Source, Target, Named;
  };
  const TCase cases[] = {
      {"relative source", "one.vrb", folder / "out.vrb", "one.vrb"},
      {"relative target", folder / "one.vrb", unlikely, unlikely},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The arguments after the script become $0, $1 and $2, which spares quoting the paths. The
    // shell removes the folder while standing in it, and exec then replaces the shell, so the exit
    // code and output are the program's own. Since "gone" is removed each time, the next case can
    // make it again.
    const auto result = RunProgram(
        "/bin/sh",
        {"-c", "mkdir gone && cd gone && rmdir ../gone && exec \"$0\" \"$1\" \"$2\"", Program, c.Source, c.Target},
        folder.Path());

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(1, result.ExitCode);
    EXPECT_EQ("", result.Out);
    EXPECT_EQ("vrb-import: Cannot resolve \"" + c.Named + "\": The current folder has been removed.\n", result.Err);
    EXPECT_FALSE(support::FileExists("/" + c.Named));
    // With an error code, remove reports a failure, such as no right to write in "/", without
    // throwing.
    std::error_code ignored;
    std::filesystem::remove("/" + unlikely, ignored);  // in case the fault is back
    EXPECT_FALSE(support::FileExists(folder / "out.vrb"));
  }
}

}  // namespace
