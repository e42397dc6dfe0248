#pragma once
// 4.1 catalogs laid out by hand for the conversion tests: signature, four
// header strings, a definitions block and movie records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/catalog_bytes.h"

namespace support {

struct TMovieFixture {
  std::int32_t Number = 1;
  std::string MediaLabel;
  std::string OriginalTitle;
  std::string Picture;
  std::vector<std::uint8_t> PictureBytes;  // stored when not empty
  // One per definition of the catalog, in their order; an initializer keeps {Number, ..., PictureBytes} complete.
  std::vector<std::string> CustomValues = {};
};

// One 4.1 movie record, its values block last.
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
  for (const std::string& value : movie.CustomValues) b.Str(value);
  return b;
}

struct TFieldFixture {
  std::string Tag;
  std::string TypeName;  // "ftDate", "ftReal"...
  std::string DefaultValue;
};

// Signature, header strings and a definitions block; values bind to the
// fields by position, so `fields` must be in the tags' sorted order.
inline testbytes::TBytes CatalogStart41(const std::vector<TFieldFixture>& fields = {}) {
  testbytes::TBytes b;
  b.Raw(testbytes::Signature("VRB_4.1"));
  b.Str("Info 1").Str("Info 2").Str("Info 3").Str("Info 4");
  b.Str("").Str("").Int32(static_cast<std::int32_t>(fields.size()));  // CustomInfo1, CustomInfo2, count
  for (const TFieldFixture& field : fields) {
    b.Str(field.Tag).Str(field.Tag).Str("");        // tag, FieldName, ExtraText1
    b.Str(field.TypeName).Str(field.DefaultValue);  // type name, DefaultValue
    b.Str("").Byte(0);                              // ExtraText2, OptionByte0
    b.Byte(',').Byte(0).Byte(0).Byte(0);            // option group
    b.Byte(0).Byte(0).Byte(0).Str("");              // OptionByte2, OptionByte3, OptionByte4, ExtraText3
  }
  return b;
}

inline std::vector<std::uint8_t> Catalog41(const std::vector<TMovieFixture>& movies,
                                           const std::vector<TFieldFixture>& fields = {}) {
  testbytes::TBytes b = CatalogStart41(fields);
  for (const TMovieFixture& movie : movies) b.Append(MovieRecord41(movie));
  return b.Data;
}

}  // namespace support
