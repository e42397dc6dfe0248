#pragma once
// What the user tells a conversion about the catalog beyond its path: the
// code page its texts are in, and where pictures named by Windows paths lie.

#include <string>
#include <vector>

#include "conversion/code_page.h"
#include "conversion/picture_mapping.h"
#include "runtime/backup_copy.h"

namespace conversion {

struct TConversionOptions {
  TCodePage CodePage;
  std::vector<TPictureMapping> Mappings;
  // Absolute folders, tried in this order after the catalog's folder.
  std::vector<std::string> SearchFolders;
  // Whether and how the replaced target is kept.
  rt::TBackupPolicy Backup;
};

}  // namespace conversion
