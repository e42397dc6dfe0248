#pragma once
// Folder contents by their names' CaseKey, each folder read once per run: ten
// thousand pictures in one folder cost one listing, not ten thousand. A
// folder is known by its device and inode, not by the path that reached it,
// so links back up the tree ("L -> .", repeated in a path) reach the listing
// already read instead of reading the folder again under every spelling.
// Each spelling is looked up on disk once: the next time it costs no system
// call. A name's kind is looked up under the path the folder was read by,
// which leads through no more links than it did then.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace conversion {

class TFolderListings {
public:
  enum class TKind { File, Folder, Other };

  // The names in `folder` (absolute, ending in '/') whose CaseKey is
  // `key` and are of `kind`, in the order the system lists them.
  // A folder that cannot be reached or read holds nothing.
  std::vector<std::string> Matching(const std::string& folder, const std::string& key, TKind kind);

  // How many folders have been read so far.
  std::size_t FoldersRead() const { return Folders.size(); }

private:
  struct TEntry {
    std::string Name;
    unsigned char Type;  // dirent's d_type
  };
  using TListing = std::unordered_map<std::string, std::vector<TEntry>>;
  struct TFolder {
    std::string ReadAs;  // the path it was read by, ending in '/'
    TListing Names;
  };
  struct TFolderId {
    dev_t Device;
    ino_t Inode;
    bool operator==(const TFolderId& other) const { return Device == other.Device && Inode == other.Inode; }
  };
  struct TFolderIdHash {
    std::size_t operator()(const TFolderId& id) const;
  };

  const TFolder& Listing(const std::string& folder);
  const TFolder& Read(const std::string& folder);

  std::unordered_map<TFolderId, TFolder, TFolderIdHash> Folders;
  std::unordered_map<std::string, const TFolder*> Spellings;
};

}  // namespace conversion
