#pragma once
// Where a conversion looks for a catalog's relative pictures: the folder of
// the catalog's name as given, and, for a catalog reached through a
// symbolic link, the folder of the file the link points to, for pictures
// kept beside the real file.

#include <optional>
#include <string>

#include "conversion/code_page.h"

namespace conversion {

struct TSourceFolders {
  std::string Given;       // the source's path up to its last '/'
  std::string LinkTarget;  // "" unless the source is a symbolic link
};

// `source` is absolute, as the load opened it.
TSourceFolders SourceFoldersOf(const std::string& source);

struct TPictureFolder {
  std::string Folder;
  // Whether the picture is missing in Folder, when choosing it had to look.
  std::optional<bool> Missing;
};

// The folder `picture` is read from: Given, unless the picture does not
// exist there, the source is a link and the picture exists beside the file
// linked to.
TPictureFolder PictureFolder(const std::string& picture, const TSourceFolders& folders, const TCodePage& codePage);

}  // namespace conversion
