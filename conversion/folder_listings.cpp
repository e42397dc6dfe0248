#include "conversion/folder_listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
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

std::size_t TFolderListings::TFolderIdHash::operator()(const TFolderId& id) const {
  return std::hash<ino_t>()(id.Inode) * 31 + std::hash<dev_t>()(id.Device);
}

const TFolderListings::TFolder& TFolderListings::Listing(const std::string& folder) {
  const auto known = Spellings.find(folder);
  if (known != Spellings.end()) return *known->second;
  const TFolder& listing = Read(folder);
  Spellings.emplace(folder, &listing);
  return listing;
}

const TFolderListings::TFolder& TFolderListings::Read(const std::string& folder) {
  static const TFolder Unreachable;
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return Unreachable;
  const auto known = Folders.find({status.st_dev, status.st_ino});
  if (known != Folders.end()) return known->second;
  const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that can be entered but not read lists nothing.
  if (handle < 0) return Folders[{status.st_dev, status.st_ino}];
  const std::unique_ptr<DIR, int (*)(DIR*)> listed(fdopendir(handle), closedir);
  if (!listed) {
    close(handle);
    return Folders[{status.st_dev, status.st_ino}];
  }
  // What is read is the folder opened, should the path lead elsewhere by now.
  if (fstat(handle, &status) != 0) return Unreachable;
  const auto [place, added] = Folders.try_emplace({status.st_dev, status.st_ino});
  TFolder& read = place->second;
  if (!added) return read;
  read.ReadAs = folder;
  while (const dirent* entry = readdir(listed.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    read.Names[CaseKey(name)].push_back({name, entry->d_type});
  }
  return read;
}

std::vector<std::string> TFolderListings::Matching(const std::string& folder, const std::string& key, TKind kind) {
  const TFolder& listing = Listing(folder);
  const auto entries = listing.Names.find(key);
  std::vector<std::string> names;
  if (entries == listing.Names.end()) return names;
  for (const TEntry& entry : entries->second) {
    if (KindOf(listing.ReadAs + entry.Name, entry.Type) == kind) names.push_back(entry.Name);
  }
  return names;
}

}  // namespace conversion
