/*
 * Builds a folder of tiny pictures with a link to itself, then saves two catalogs naming the same
 * pictures, one directly and one through the repeated link. The two lists differ only in the
 * prefix given to SaveCatalog.
 */
#include "bench/looped_folder_catalogs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "bench/picture_files.h"
#include "bench/system_calls.h"
#include "catalog/movie_list.h"

namespace bench {

namespace {

std::string PictureName(const char* pattern, int index) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, index);
  return name;
}

void SaveCatalog(const std::string& path, int pictures, const std::string& prefix) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  for (int i = 0; i < pictures; ++i) {
    cat::TMovie& movie = *list->Add();
    // Movie numbers start at 1 but picture names at 0: movie 1 has PIC0000000.JPG.
    movie.SetNumber(i + 1);
    movie.SetPicture(prefix + PictureName("PIC%07d.JPG", i));
  }
  list->SaveToFile(path, 99);
}

}  // namespace

TLoopedFolderCatalogs MakeLoopedFolderCatalogs(const std::string& folder, int pictures, int depth) {
  MakeFolder(folder);
  const std::string link = folder + "/L";
  // A name already present is accepted, so the same folder can be filled again.
  if (symlink(".", link.c_str()) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot make the link " + link + ": " + std::strerror(errno));
  }
  for (int i = 0; i < pictures; ++i) WritePictureFile(folder + "/" + PictureName("pic%07d.jpg", i), 16, i);
  TLoopedFolderCatalogs made{folder, folder + "/flat.vrb", folder + "/deep.vrb", pictures, depth};
  SaveCatalog(made.Flat, pictures, "");
  std::string through;
  for (int level = 0; level < depth; ++level) through += "L\\";
  SaveCatalog(made.Deep, pictures, through);
  return made;
}

}  // namespace bench
