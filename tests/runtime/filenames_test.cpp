#include "runtime/filenames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scratch_folder.h"

namespace {

struct TSplitCase {
  const char* Name;
  std::string FileName;
  std::string Path;
  std::string File;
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
    EXPECT_EQ(rt::ExtractFilePath(row.FileName), row.Path);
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
  rttest::TScratchFolder scratch;
  std::filesystem::create_directory(scratch / "sub");
  const std::string real = std::filesystem::canonical(scratch.Path());
  rttest::TCurrentFolder current(scratch.Path());

  EXPECT_EQ(rt::GetCurrentDir(), real);
  EXPECT_EQ(rt::ExpandFileName("cover.jpg"), real + "/cover.jpg");
  EXPECT_EQ(rt::ExpandFileName("a.jpg", "sub"), real + "/sub/a.jpg");
}

TEST(FileNamesTest, ToNativeSeparatorsTurnsBackslashesIntoSlashes) {
  EXPECT_EQ(rt::ToNativeSeparators("img\\sub\\a.jpg"), "img/sub/a.jpg");
  EXPECT_EQ(rt::ToNativeSeparators("/plain/a.jpg"), "/plain/a.jpg");
}

TEST(FileNamesTest, DirectoryExistsOnlyForFolders) {
  rttest::TScratchFolder scratch;
  rttest::WriteFile(scratch / "file", "x");
  EXPECT_TRUE(rt::DirectoryExists(scratch.Path()));
  EXPECT_FALSE(rt::DirectoryExists(scratch / "file"));
  EXPECT_FALSE(rt::DirectoryExists(scratch / "missing"));
  EXPECT_FALSE(rt::DirectoryExists(""));
}

}  // namespace
