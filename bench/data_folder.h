#pragma once
// Where generated catalogs live: one subfolder per catalog shape, made once
// and reused while the data is kept, removed afterwards otherwise.

#include <string>

#include "bench/catalog_generator.h"

namespace bench {

class TDataFolder {
public:
  // `root` empty: a new folder under $TMPDIR (or /tmp), always removed.
  TDataFolder(const std::string& root, bool keep);
  ~TDataFolder();
  TDataFolder(const TDataFolder&) = delete;
  TDataFolder& operator=(const TDataFolder&) = delete;

  const std::string& Root() const { return RootPath; }
  // The catalog of `shape`, generated unless a complete one is kept there.
  TGeneratedCatalog Catalog(const TCatalogShape& shape);
  // Frees the disk space of `shape`'s catalog unless data is kept.
  void Release(const TCatalogShape& shape);

private:
  std::string ShapeFolder(const TCatalogShape& shape) const;

  std::string RootPath;
  bool Keep = false;
  bool MadeRoot = false;
};

}  // namespace bench
