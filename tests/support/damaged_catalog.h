#pragma once
// 4.1 catalogs whose movie records stop being readable part-way, laid out
// by hand so that the test knows the byte where the damage starts.

#include <cstdint>
#include <string>
#include <vector>

#include "support/movie_bytes.h"

namespace support {

struct TDamagedCatalog {
  std::vector<std::uint8_t> Bytes;
  std::int64_t CompleteEnd = 0;  // just past the last readable movie
  int MoviesRead = 0;
  std::int64_t NextRecord = 0;  // where the record after the damaged one starts (the size when none)
  int MoviesAfter = 0;          // the movies after the damaged one
};

// Where the damage is.
enum class TDamage {
  LengthField,  // a string length in movie `at` claims more bytes than the file holds
  TornTail,     // movie `at`, the last, ends three bytes short
};

// `movies` movies numbered from 1 that link `picture`; the record of movie
// `at` (1-based) is damaged, and the file goes on with the records after it.
inline TDamagedCatalog DamagedCatalog(int movies, int at, TDamage damage, const std::string& picture = "cover.jpg") {
  // The MediaLabel length follows nine 32-bit numbers and the Checked byte.
  constexpr std::size_t MediaLabelLength = 9 * 4 + 1;
  testbytes::TBytes bytes = CatalogStart41();
  TDamagedCatalog catalog;
  for (int number = 1; number <= movies; ++number) {
    testbytes::TBytes record = MovieRecord41({number, "L" + std::to_string(number), "T", picture, {}});
    if (number == at) {
      catalog.CompleteEnd = static_cast<std::int64_t>(bytes.Size());
      catalog.MoviesRead = number - 1;
      if (damage == TDamage::LengthField) {
        for (int i = 0; i < 4; ++i) record.Data[MediaLabelLength + i] = i == 3 ? 0x7F : 0xF0;
      } else {
        record.Data.resize(record.Data.size() - 3);
      }
    }
    bytes.Append(record);
    if (number == at) catalog.NextRecord = static_cast<std::int64_t>(bytes.Size());
  }
  catalog.MoviesAfter = movies - at;
  catalog.Bytes = bytes.Data;
  return catalog;
}

// The line a run logs for such a catalog at `path`.
inline std::string DamagedLine(const std::string& path, const TDamagedCatalog& catalog) {
  return "Catalog \"" + path + "\" is damaged at byte " + std::to_string(catalog.CompleteEnd) + " of " +
         std::to_string(catalog.Bytes.size()) + "; movies read before it: " + std::to_string(catalog.MoviesRead);
}

// The line a recovering run logs after it for the damaged record's bytes.
inline std::string DamagedSpanLine(const std::string& path, const TDamagedCatalog& catalog) {
  return "Catalog \"" + path + "\": bytes " + std::to_string(catalog.CompleteEnd) + " to " +
         std::to_string(catalog.NextRecord - 1) +
         " could not be read; movies recovered after them: " + std::to_string(catalog.MoviesAfter);
}

}  // namespace support
