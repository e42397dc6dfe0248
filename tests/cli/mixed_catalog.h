#pragma once
// A catalog with every kind of picture a conversion meets, for comparing a
// check with a real run: pictures that store, pictures that fail each in
// its own way, a stored picture and a movie without one.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace support {

struct TMixedCatalog {
  std::string Source;               // absolute path of source.vrb
  std::vector<std::string> Failed;  // the expected log lines, in movie order
  int Movies = 0, Linked = 0, Stored = 0, AlreadyStored = 0;
};

// Writes source.vrb and its pictures into `folder`.
inline TMixedCatalog WriteMixedCatalog(const TTempFolder& folder) {
  const std::vector<std::uint8_t> cover = {0xFF, 0xD8, 0xFF, 0xE0, 'J', 'F', 'I', 'F', 0xFF, 0xD9};
  folder.Write("good.jpg", cover);
  folder.Write("sub/deep.png", cover);
  folder.Write("empty.jpg", {});
  std::filesystem::create_directory(folder / "covers");
  if (mkfifo((folder / "pipe.jpg").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // Sparse: too large for a catalog without taking the disk space.
  folder.Write("huge.jpg", {});
  std::filesystem::resize_file(folder / "huge.jpg", 0x80000000u);

  const auto cannotOpen = [&](const std::string& name, const std::string& text) {
    return "Cannot open file \"" + folder / name + "\". " + text;
  };
  struct TRow {
    TMovieFixture Movie;
    std::string Message;  // empty when the picture stores
  };
  std::vector<TRow> rows = {
      {{1, "A", "Good", "good.jpg", {}}, ""},
      {{2, "B", "Missing", "gone.jpg", {}}, cannotOpen("gone.jpg", "No such file or directory")},
      {{3, "C", "Empty", "empty.jpg", {}}, "Picture file is empty"},
      {{4, "D", "Folder", "covers", {}}, cannotOpen("covers", "Is a directory")},
      {{5, "E", "Fifo", "pipe.jpg", {}}, cannotOpen("pipe.jpg", "Not a regular file")},
      {{6, "F", "Windows path", "sub\\deep.png", {}}, ""},
      {{7, "G", "Too large", "huge.jpg", {}}, "Picture file is too large"},
      {{8, "H", "Stored", "/elsewhere/old.png", cover}, ""},
      {{9, "I", "No picture", "", {}}, ""},
  };
  // Root opens any file, so a file it may not read cannot be staged then:
  // tests that rely on this row run as an unprivileged user.
  if (geteuid() != 0) {
    folder.Write("locked.jpg", cover);
    std::filesystem::permissions(folder / "locked.jpg", std::filesystem::perms::none);
    // The rights failed, not the picture: its link stays for another try.
    rows.push_back({{10, "J", "Unreadable", "locked.jpg", {}},
                    cannotOpen("locked.jpg", "Permission denied") + "; the link is kept"});
  }

  TMixedCatalog catalog;
  std::vector<TMovieFixture> movies;
  for (const TRow& row : rows) {
    movies.push_back(row.Movie);
    ++catalog.Movies;
    if (!row.Movie.PictureBytes.empty()) {
      ++catalog.AlreadyStored;
    } else if (!row.Movie.Picture.empty()) {
      ++catalog.Linked;
      if (row.Message.empty()) ++catalog.Stored;
    }
    if (!row.Message.empty()) {
      catalog.Failed.push_back("Movie num=" + std::to_string(row.Movie.Number) + ", label=\"" + row.Movie.MediaLabel +
                               "\", title=\"" + row.Movie.OriginalTitle + "\", picture=\"" + row.Movie.Picture +
                               "\" : " + row.Message);
    }
  }
  folder.Write("source.vrb", Catalog41(movies));
  catalog.Source = folder / "source.vrb";
  return catalog;
}

// The log lines, each ending in a line feed, as a program prints them.
inline std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

}  // namespace support
