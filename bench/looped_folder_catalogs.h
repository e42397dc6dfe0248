#pragma once
// Catalogs that reach one folder of pictures through a link back to it
// ("L -> ."), repeated in every picture's path, beside a catalog of the same
// pictures by their plain names: the case-insensitive lookup must not read
// or hold the folder once for every spelling of its path.

#include <string>

namespace bench {

struct TLoopedFolderCatalogs {
  std::string Folder;
  std::string Flat;  // "PIC0000001.JPG"
  std::string Deep;  // "L\L\...\PIC0000001.JPG", the link `Depth` times
  int Pictures = 0;
  int Depth = 0;
};

// Writes into `folder` `pictures` small files pic0000001.jpg ..., the link L
// to the folder itself, and both catalogs (format 4.1), whose names differ
// in case from the files so that only the case-insensitive lookup finds them.
// `depth` stays below the system's 40 links per path.
TLoopedFolderCatalogs MakeLoopedFolderCatalogs(const std::string& folder, int pictures, int depth);

}  // namespace bench
