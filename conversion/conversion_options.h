#pragma once
// What the user tells a conversion about the catalog beyond its path: the
// code page its texts are in, where pictures named by Windows paths lie,
// and whether movies after damage are recovered.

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
  // Where the source's movie records stop being readable, read on from the
  // next record that can be proven (see catalog/recovering_load.h); without
  // it, the movies before the damage only.
  bool Recover = true;
};

}  // namespace conversion
