#include "conversion/folder_listings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "conversion/case_folding.h"

namespace conversion {

namespace {

// Links, and file systems that do not tell the type in the listing, need a
// look at what the name leads to.
TFolderListings::TKind KindOf(const std::string& path, unsigned char type) {
  switch (type) {
    case DT_REG: return TFolderListings::TKind::File;
    case DT_DIR: return TFolderListings::TKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: {
      struct stat status {};
      if (stat(path.c_str(), &status) != 0) return TFolderListings::TKind::Other;
      if (S_ISDIR(status.st_mode)) return TFolderListings::TKind::Folder;
      return TFolderListings::TKind::File;
    }
    default: return TFolderListings::TKind::File;  // a FIFO or device: opening it tells why it cannot be used
  }
}

}  // namespace

const TFolderListings::TListing& TFolderListings::Listing(const std::string& folder) {
  const auto known = Folders.find(folder);
  if (known != Folders.end()) return known->second;
  TListing& listing = Folders[folder];
  const std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(folder.c_str()), closedir);
  if (!handle) return listing;
  while (const dirent* entry = readdir(handle.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing[CaseKey(name)].push_back({name, entry->d_type});
  }
  return listing;
}

std::vector<std::string> TFolderListings::Matching(const std::string& folder, const std::string& key, TKind kind) {
  const TListing& listing = Listing(folder);
  const auto entries = listing.find(key);
  std::vector<std::string> names;
  if (entries == listing.end()) return names;
  for (const TEntry& entry : entries->second) {
    if (KindOf(folder + entry.Name, entry.Type) == kind) names.push_back(entry.Name);
  }
  return names;
}

}  // namespace conversion
