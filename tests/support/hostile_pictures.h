#pragma once
// Picture names and files a catalog may point at, however hostile, and the
// catalog that links them all: the same cases go through the conversion run
// and through vrb-import.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "runtime/filenames.h"
#include "support/movie_bytes.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace support {

inline const std::vector<std::uint8_t> Cover = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',
                                                'F',  'I',  'F',  0x00, 0xFF, 0xD9};

struct THostileCase {
  const char* Name;
  std::string Picture;  // as the catalog holds it, relative to its folder
  std::function<void(const TTempFolder&)> Make;
  bool Stored;
  std::string Text;             // the system text of the log line's message when not stored
  std::string Shown = Picture;  // the picture's name as the log line shows it, in UTF-8
};

inline void Link(const TTempFolder& folder, const std::string& target, const std::string& name) {
  std::filesystem::create_symlink(target, folder / name);
}

inline std::string LongRelativePath() {
  std::string path;
  while (path.size() <= 4096) path += "folder/";  // PATH_MAX is 4096
  return path + "cover.jpg";
}

inline std::vector<THostileCase> HostileCases() {
  const auto cover = [](const std::string& name) { return [name](const TTempFolder& f) { f.Write(name, Cover); }; };
  return {
      {"Plain", "cover.jpg", cover("cover.jpg"), true, ""},
      {"Folder", "covers", [](const TTempFolder& f) { std::filesystem::create_directory(f / "covers"); }, false,
       "Is a directory"},
      {"Fifo", "pipe.jpg", [](const TTempFolder& f) { ASSERT_EQ(0, mkfifo((f / "pipe.jpg").c_str(), 0600)); }, false,
       "Not a regular file"},
      {"LinkToDevZero", "zero.jpg", [](const TTempFolder& f) { Link(f, "/dev/zero", "zero.jpg"); }, false,
       "Not a regular file"},
      {"DanglingLink", "dangling.jpg", [](const TTempFolder& f) { Link(f, "nowhere.jpg", "dangling.jpg"); }, false,
       "No such file or directory"},
      {"LinkLoop", "loop.jpg", [](const TTempFolder& f) { Link(f, "loop.jpg", "loop.jpg"); }, false,
       "Too many levels of symbolic links"},
      {"LinkToCover", "link.png",
       [](const TTempFolder& f) {
         f.Write("real.png", Cover);
         Link(f, "real.png", "link.png");
       },
       true, ""},
      {"PathLongerThanPathMax", LongRelativePath(), [](const TTempFolder&) {}, false, "File name too long"},
      {"NameLongerThanNameMax", std::string(300, 'n') + ".jpg", [](const TTempFolder&) {}, false, "File name too long"},
      {"NotUtf8Present", "\xFF\xFE\xC0\xAF.jpg", cover("\xFF\xFE\xC0\xAF.jpg"), true, ""},
      {"NotUtf8Missing", "caf\xE9\x80.jpg", [](const TTempFolder&) {}, false, "No such file or directory",
       "caf\u00E9\u20AC.jpg"},
      {"NotUtf8FolderPresent", "\xE9t\xE9\\cover.gif", cover("\xE9t\xE9/cover.gif"), true, ""},
      // A zero byte ends the name for the system: the file before it must not be read instead.
      {"ZeroByteInName", std::string("named.jpg\0other.png", 19), cover("named.jpg"), false, "Invalid argument"},
      {"LastOneStillConverts", "last.bmp", cover("last.bmp"), true, ""},
  };
}

struct THostileCatalog {
  std::vector<std::string> Lines;  // expected log lines, in movie order
  std::vector<THostileCase> Cases;
};

// Writes the files and source.vrb: movie i+1 links case i's picture, with
// a label and title that are not valid UTF-8 either; the log shows them
// decoded from CP1252.
inline THostileCatalog PrepareHostileCatalog(const TTempFolder& folder) {
  THostileCatalog p{{}, HostileCases()};
  std::vector<support::TMovieFixture> movies;
  for (std::size_t i = 0; i < p.Cases.size(); ++i) {
    const THostileCase& c = p.Cases[i];
    c.Make(folder);
    const std::int32_t number = static_cast<std::int32_t>(i) + 1;
    const std::string label = "L\xFF" + std::to_string(number);
    const std::string title = std::string(c.Name) + " \xE9\x80";
    movies.push_back({number, label, title, c.Picture, {}});
    if (!c.Stored) {
      const std::string path = rt::ExpandFileName(rt::ToNativeSeparators(c.Shown), folder / "");
      p.Lines.push_back("Movie num=" + std::to_string(number) + ", label=\"L\u00FF" + std::to_string(number) +
                        "\", title=\"" + c.Name + " \u00E9\u20AC\", picture=\"" + c.Shown + "\" : Cannot open file \"" +
                        path + "\". " + c.Text);
    }
  }
  folder.Write("source.vrb", support::Catalog41(movies));
  return p;
}

inline void ExpectHostileConverted(const TTempFolder& folder, const std::vector<THostileCase>& cases) {
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(target->Count()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    const cat::TMovie& movie = *target->Items(static_cast<int>(i));
    if (cases[i].Stored) {
      ASSERT_TRUE(movie.PictureData.has_value());
      EXPECT_EQ(Cover, support::PictureBytes(movie.PictureData));
      EXPECT_EQ(rt::ExtractFileExt(cases[i].Picture), movie.Picture());
    } else {
      EXPECT_FALSE(movie.PictureData.has_value());
      EXPECT_EQ("", movie.Picture());
    }
  }
}

}  // namespace support
