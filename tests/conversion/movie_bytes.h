#pragma once
// 4.1 catalogs laid out by hand for the conversion tests: signature, four
// header strings, a definitions block and movie records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_bytes.h"

namespace tooltest {

struct TMovieFixture {
  std::int32_t Number = 1;
  std::string MediaLabel;
  std::string OriginalTitle;
  std::string Picture;
  std::vector<std::uint8_t> PictureBytes;  // stored when not empty
};

// One 4.1 movie record for a catalog without custom field definitions.
inline testbytes::TBytes MovieRecord41(const TMovieFixture& movie) {
  testbytes::TBytes b;
  b.Int32(movie.Number);
  b.Int32(0);   // Date
  b.Int32(-1);  // Rating
  b.Int32(-1);  // Year
  b.Int32(-1);  // Length
  b.Int32(-1);  // VideoBitrate
  b.Int32(-1);  // AudioBitrate
  b.Int32(-1);  // Disks
  b.Int32(0);   // ColorTag
  b.Byte(0);    // Checked
  b.Str(movie.MediaLabel);
  b.Str("").Str("").Str("");  // MediaType, Source, Borrower
  b.Str(movie.OriginalTitle);
  // TranslatedTitle .. Size: 16 strings
  for (int i = 0; i < 16; ++i) b.Str("");
  b.Str(movie.Picture);
  b.Int32(static_cast<std::int32_t>(movie.PictureBytes.size()));
  b.Raw(movie.PictureBytes);
  return b;
}

// Signature, header strings and an empty definitions block.
inline testbytes::TBytes CatalogStart41() {
  testbytes::TBytes b;
  b.Raw(testbytes::Signature("VRB_4.1"));
  b.Str("Info 1").Str("Info 2").Str("Info 3").Str("Info 4");
  b.Str("").Str("").Int32(0);  // CustomInfo1, CustomInfo2, no definitions
  return b;
}

inline std::vector<std::uint8_t> Catalog41(const std::vector<TMovieFixture>& movies) {
  testbytes::TBytes b = CatalogStart41();
  for (const TMovieFixture& movie : movies) b.Append(MovieRecord41(movie));
  return b.Data;
}

}  // namespace tooltest
