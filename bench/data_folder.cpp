/*
 * Gives each catalog shape its own folder under one root and fills it on demand. Catalog reuses a
 * folder only when data is kept and its marker file exists; otherwise it wipes the folder,
 * generates the catalog and writes the marker last. Release and the destructor ignore deletion
 * errors, so leftovers on disk stop nothing.
 */
#include "bench/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "bench/system_calls.h"

namespace bench {

namespace {

// Written only after GenerateCatalog has returned, so a folder left by an interrupted run lacks it
// and is made again.
constexpr const char* CompleteMarker = "/complete";

std::string NewTemporaryFolder() {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/vrb-bench-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create a folder from " + pattern);
  return name.data();
}

}  // namespace

// An empty root overrides `keep`, because the destructor removes the temporary folder anyway.
TDataFolder::TDataFolder(const std::string& root, bool keep) : Keep(keep && !root.empty()) {
  if (root.empty()) {
    RootPath = NewTemporaryFolder();
    MadeRoot = true;
  } else {
    RootPath = std::filesystem::absolute(root).lexically_normal().string();
    std::filesystem::create_directories(RootPath);
  }
}

TDataFolder::~TDataFolder() {
  // A root named by the caller stays, even if the constructor created it.
  if (!MadeRoot) return;
  std::error_code ignored;
  std::filesystem::remove_all(RootPath, ignored);
}

std::string TDataFolder::ShapeFolder(const TCatalogShape& shape) const {
  std::string folder = RootPath + "/movies-" + std::to_string(shape.Movies) + "-pictures-" +
                       std::to_string(shape.PictureBytes) + "-seed-" + std::to_string(shape.Seed);
  // Realistic catalogs keep the names earlier runs gave them.
  if (shape.Kind != TCatalogKind::Realistic) folder.append("-").append(KindName(shape.Kind));
  return folder;
}

TGeneratedCatalog TDataFolder::Catalog(const TCatalogShape& shape) {
  const std::string folder = ShapeFolder(shape);
  if (Keep && std::filesystem::exists(folder + CompleteMarker)) return DescribeCatalog(folder, shape);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  TGeneratedCatalog made = GenerateCatalog(folder, shape);
  const TFileHandle marker = CreateFile(folder + CompleteMarker);
  return made;
}

void TDataFolder::Release(const TCatalogShape& shape) {
  if (Keep) return;
  std::error_code ignored;
  std::filesystem::remove_all(ShapeFolder(shape), ignored);
}

}  // namespace bench
