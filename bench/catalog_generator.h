#pragma once
// Synthetic catalogs for the benchmarks, made through the catalog model
// itself: movies with realistic text of varied lengths, one custom field of
// every type, and optionally one linked picture file per movie; or, to load
// what costs most per byte, catalogs of short strings or of custom values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum class TCatalogKind {
  Realistic,     // texts of realistic lengths, some custom values
  ShortStrings,  // every text and custom value one to four characters long
  CustomValues,  // standard texts empty; a value in every custom field
};

struct TCatalogShape {
  int Movies = 0;
  // 0: no pictures. Otherwise every movie links its own file of this size.
  std::size_t PictureBytes = 0;
  std::uint64_t Seed = 0x5EEDC0FFEEull;
  TCatalogKind Kind = TCatalogKind::Realistic;
};

// "realistic", "short-strings", "custom-values".
std::string KindName(TCatalogKind kind);

struct TGeneratedCatalog {
  std::string CatalogPath;
  std::vector<std::string> PicturePaths;  // absolute, in movie order
  std::int64_t CatalogBytes = 0;
  std::int64_t PictureBytesTotal = 0;
};

// Writes `folder`/catalog.vrb (format 4.1) and, with pictures, the files
// `folder`/pictures/NNNNNNN.jpg, linked by relative Windows-style names.
TGeneratedCatalog GenerateCatalog(const std::string& folder, const TCatalogShape& shape);

// The paths and sizes GenerateCatalog gives `folder` and `shape`, for a
// catalog generated there before; nothing is written.
TGeneratedCatalog DescribeCatalog(const std::string& folder, const TCatalogShape& shape);

}  // namespace bench
