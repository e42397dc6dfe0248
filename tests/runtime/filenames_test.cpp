/*
 * Checks the functions that split, expand and resolve file names, and the folder queries beside
 * them. Splitting and expanding run from tables of plain strings, while the tests that depend on
 * the current folder or on links build a scratch folder first. Two pairs of functions are set
 * against each other: cutting off the folder at several delimiters or at '/' alone, and removing
 * ".." by text or as the file system reads it.
 */
#include "runtime/filenames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/exceptions.h"

#include "support/current_folder.h"
#include "support/temp_folder.h"

namespace {

struct TSplitCase {
  const char* Name;
  std::string FileName;
  // Keeps its closing delimiter, so Path followed by File gives back FileName in each row.
  std::string Path;
  std::string File;
  // Starts at the last dot and includes it, but the dot must lie in the file part: "img.d/cover"
  // has no extension.
  std::string Ext;
};

TEST(FileNamesTest, SplitsAtEveryDelimiter) {
  const TSplitCase cases[] = {
      {"bare name", "cover.jpg", "", "cover.jpg", ".jpg"},
      {"slash", "img/cover.jpg", "img/", "cover.jpg", ".jpg"},
      {"dot in folder only", "img.d/cover", "img.d/", "cover", ""},
      {"backslash", "C:\\Pics\\cover.png", "C:\\Pics\\", "cover.png", ".png"},
      {"drive colon", "C:cover.gif", "C:", "cover.gif", ".gif"},
      {"no dot", "cover", "", "cover", ""},
      {"trailing dot", "name.", "", "name.", "."},
      {"last dot wins", "a.tar.gz", "", "a.tar.gz", ".gz"},
      {"hidden file", "/home/u/.profile", "/home/u/", ".profile", ".profile"},
      {"ends with delimiter", "/home/u/", "/home/u/", "", ""},
      {"empty", "", "", "", ""},
  };
  for (const TSplitCase& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(rt::ExtractFolderAtAnyDelimiter(row.FileName), row.Path);
    EXPECT_EQ(rt::ExtractFileName(row.FileName), row.File);
    EXPECT_EQ(rt::ExtractFileExt(row.FileName), row.Ext);
  }
}

struct TExpandCase {
  const char* Name;
  std::string FileName;
  std::string Base;
  std::string Expected;
};

// The names are worked out as text, and the folders need not exist. "../pics/../img/a.jpg" against
// "/data/cat" goes up to "/data", into "pics", back out and into "img", giving "/data/img/a.jpg".
TEST(FileNamesTest, ExpandsAgainstTheBaseFolder) {
  const TExpandCase cases[] = {
      {"relative", "cover.jpg", "/data/cat", "/data/cat/cover.jpg"},
      {"absolute ignores base", "/pics/a.jpg", "/data", "/pics/a.jpg"},
      {"dot components", "./img/./a.jpg", "/data", "/data/img/a.jpg"},
      {"parent components", "../pics/../img/a.jpg", "/data/cat", "/data/img/a.jpg"},
      {"parent above root stays at root", "../../../a.jpg", "/data", "/a.jpg"},
      {"doubled slashes", "img//a.jpg", "/data//cat/", "/data/cat/img/a.jpg"},
      {"trailing slash kept", "img/", "/data", "/data/img/"},
      {"root", "/", "/data", "/"},
      {"folder of its own", ".", "/data/cat", "/data/cat"},
      {"empty stays empty", "", "/data", ""},
      {"backslash is a name character", "a\\b.jpg", "/data", "/data/a\\b.jpg"},
  };
  for (const TExpandCase& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(rt::ExpandFileName(row.FileName, row.Base), row.Expected);
  }
}

TEST(FileNamesTest, ExpandsAgainstTheCurrentFolderByDefault) {
  support::TTempFolder scratch;
  std::filesystem::create_directory(scratch / "sub");
  // The scratch path may itself lead through a link, while GetCurrentDir reports the real folder,
  // so the expected names are built on the canonical path.
  const std::string real = std::filesystem::canonical(scratch.Path());
  support::TCurrentFolder current(scratch.Path());

  EXPECT_EQ(rt::GetCurrentDir(), real);
  EXPECT_EQ(rt::ExpandFileName("cover.jpg"), real + "/cover.jpg");
  // A base that is relative is itself taken from the current folder.
  EXPECT_EQ(rt::ExpandFileName("a.jpg", "sub"), real + "/sub/a.jpg");
}

// Where a catalog's own folder ends: '\\' and ':' are characters of its
// name, unlike in the names a catalog holds.
TEST(FileNamesTest, FolderPathEndsAtTheLastSlash) {
  // "C:films.vrb" has no slash and so no folder here, whereas ExtractFolderAtAnyDelimiter cuts a
  // name of that shape after the colon.
  const std::pair<std::string, std::string> cases[] = {
      {"/data/films.vrb", "/data/"},
      {"/data/films 10:30.vrb", "/data/"},
      {"/data/films\\2024.vrb", "/data/"},
      {"C:films.vrb", ""},
      {"films.vrb", ""},
      {"/data/sub/", "/data/sub/"},
      {"", ""},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(rt::ExtractFolderAtSlash(path), folder) << path;
}

// ".." as the system reads it: after a link to a folder it leads to the
// parent of the folder linked to; every other part stays as given.
TEST(FileNamesTest, ResolvedNamesReadParentReferencesAsTheSystemDoes) {
  support::TTempFolder scratch;
  std::filesystem::create_directories(scratch / "real/sub");
  // A relative link target counts from the folder that holds the link, so "lnk" leads to
  // "real/sub" inside the scratch folder.
  std::filesystem::create_directory_symlink("real/sub", scratch / "lnk");
  const std::string given = scratch.Path();
  const std::string real = std::filesystem::canonical(given);
  // Rows expecting `given` keep the path as typed; those expecting `real` had the part up to their
  // last ".." resolved. "lnk/../a.vrb" goes through the link to "real/sub" and up to "real",
  // giving "real/a.vrb" under the scratch folder, where dropping "lnk/.." as text would give
  // "a.vrb". In "real/../lnk/a.vrb" the link comes after the last ".." and stays.
  const TExpandCase cases[] = {
      {"without '..' links stay", "lnk/a.vrb", given, given + "/lnk/a.vrb"},
      {"dots and doubled slashes go", "./lnk//./a.vrb", given, given + "/lnk/a.vrb"},
      {"'..' after a link", "lnk/../a.vrb", given, real + "/real/a.vrb"},
      {"only up to the last '..'", "real/../lnk/a.vrb", given, real + "/lnk/a.vrb"},
      {"ending in '..'", "lnk/..", given, real + "/real"},
      {"trailing slash kept", "lnk/../new/", given, real + "/real/new/"},
      {"absolute ignores base", given + "/lnk/../a.vrb", "/elsewhere", real + "/real/a.vrb"},
      {"base with '..' of its own", "a.vrb", given + "/lnk/..", real + "/real/a.vrb"},
      {"missing folder before '..' left to the system", "gone/../a.vrb", given, given + "/gone/../a.vrb"},
      {"empty stays empty", "", given, ""},
  };
  for (const TExpandCase& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(rt::ResolvedFileName(row.FileName, row.Base), row.Expected);
  }
}

// With the current folder removed a relative name has nothing to be
// relative to; absolute names still work.
TEST(FileNamesTest, RelativeNamesFailOnceTheCurrentFolderIsRemoved) {
  support::TTempFolder scratch;
  std::filesystem::create_directory(scratch / "gone");
  support::TCurrentFolder current(scratch / "gone");
  // The system lets a process's current folder be removed; the process stays in it, but the folder
  // no longer has a path.
  std::filesystem::remove(scratch / "gone");

  EXPECT_EQ("", rt::GetCurrentDir());
  // The unary plus turns each lambda into a plain function pointer. The two lambdas have different
  // types, and a braced list needs a single one for its elements. Wrapping also leaves the base at
  // its default.
  for (const auto& resolve : {+[](const std::string& name) { return rt::ExpandFileName(name); },
                              +[](const std::string& name) { return rt::ResolvedFileName(name); }}) {
    try {
      resolve("new.vrb");
      ADD_FAILURE() << "a relative name was resolved";
    } catch (const rt::ECurrentFolderError& failure) {
      EXPECT_EQ("Cannot resolve \"new.vrb\": The current folder has been removed", failure.Message);
    }
    // An absolute name must come back unchanged, without the current folder being needed.
    EXPECT_EQ(scratch / "a.vrb", resolve(scratch / "a.vrb"));
  }
}

TEST(FileNamesTest, ToNativeSeparatorsTurnsBackslashesIntoSlashes) {
  EXPECT_EQ(rt::ToNativeSeparators("img\\sub\\a.jpg"), "img/sub/a.jpg");
  EXPECT_EQ(rt::ToNativeSeparators("/plain/a.jpg"), "/plain/a.jpg");
}

TEST(FileNamesTest, DirectoryExistsOnlyForFolders) {
  support::TTempFolder scratch;
  support::WriteFile(scratch / "file", "x");
  EXPECT_TRUE(rt::DirectoryExists(scratch.Path()));
  EXPECT_FALSE(rt::DirectoryExists(scratch / "file"));
  EXPECT_FALSE(rt::DirectoryExists(scratch / "missing"));
  EXPECT_FALSE(rt::DirectoryExists(""));
}

}  // namespace
