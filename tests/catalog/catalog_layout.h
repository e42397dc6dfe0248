#pragma once
// Movie records and whole catalogs laid out item by item in file order,
// for any format version, independently of the writers under test.

#include <cstdint>
#include <string>
#include <vector>

#include "support/catalog_bytes.h"

namespace testbytes {

// What one record stores. The picture size is kept apart from the bytes so
// that a test can lay out sizes that do not match them.
struct TRecordValues {
  std::int32_t Number, Date, Rating, Year, Length, VideoBitrate, AudioBitrate, Disks, ColorTag;
  std::uint8_t Checked;
  std::string MediaLabel, MediaType, Source, Borrower, OriginalTitle, TranslatedTitle, Director, Producer, Country,
      Category, Actors, URL, Description, Comments, VideoFormat, AudioFormat, Resolution, Framerate, Languages,
      Subtitles, Size, Picture;
  std::int32_t PictureSize;
  std::vector<std::uint8_t> PictureBytes;
  std::vector<std::string> CustomValues;  // one per definition, for 4.0 and later
};

// Every item distinct, so that two swapped items cannot go unnoticed.
inline TRecordValues SampleValues() {
  return {101,
          36000,
          75,
          1999,
          136,
          2500,
          192,
          2,
          5,
          1,
          "Label",
          "DVD",
          "Shop",
          "Anna",
          "Original",
          "Translated",
          "Director",
          "Producer",
          "Country",
          "Category",
          "Actors",
          "http://example.test/",
          "Description",
          "Comments",
          "MPEG-2",
          "AC3",
          "720x576",
          "25",
          "English",
          "German",
          "4.3 GB",
          ".png",
          3,
          {0x89, 0x00, 0xFF},
          {}};
}

inline TBytes Record(const TRecordValues& v, int version) {
  TBytes b;
  b.Int32(v.Number).Int32(v.Date).Int32(v.Rating).Int32(v.Year).Int32(v.Length);
  b.Int32(v.VideoBitrate).Int32(v.AudioBitrate).Int32(v.Disks);
  if (version >= 41) b.Int32(v.ColorTag);
  b.Byte(v.Checked);
  b.Str(v.MediaLabel);
  if (version >= 33) b.Str(v.MediaType).Str(v.Source);
  b.Str(v.Borrower).Str(v.OriginalTitle).Str(v.TranslatedTitle).Str(v.Director).Str(v.Producer);
  b.Str(v.Country).Str(v.Category).Str(v.Actors).Str(v.URL).Str(v.Description).Str(v.Comments);
  b.Str(v.VideoFormat).Str(v.AudioFormat).Str(v.Resolution).Str(v.Framerate).Str(v.Languages);
  b.Str(v.Subtitles).Str(v.Size).Str(v.Picture);
  b.Int32(v.PictureSize).Raw(v.PictureBytes);
  if (version >= 40)
    for (const std::string& value : v.CustomValues) b.Str(value);
  return b;
}

inline const char* TagOf(int version) {
  switch (version) {
    case 41: return "VRB_4.1";
    case 40: return "VRB_4.0";
    case 35: return "VRB_3.5";
    case 33: return "VRB_3.3";
    default: return "VRB_3.1";
  }
}

// Signature and the header strings "Info 1" to "Info 4".
inline TBytes Header(int version) {
  TBytes b;
  b.Raw(Signature(TagOf(version)));
  b.Str("Info 1").Str("Info 2");
  if (version < 35) b.Str("discarded");
  b.Str("Info 3").Str("Info 4");
  return b;
}

// One string field, tag "Alpha", with its options at their defaults.
inline TBytes DefinitionsBlock(int version) {
  TBytes b;
  b.Str("Custom 1").Str("Custom 2");                                       // CustomInfo1, CustomInfo2
  b.Int32(1);                                                              // count
  b.Str("Alpha");                                                          // tag
  b.Str("Alpha name");                                                     // FieldName
  if (version >= 41) b.Str("");                                            // ExtraText1
  b.Str("ftString");                                                       // type name
  b.Str("");                                                               // DefaultValue
  if (version >= 41) b.Str("");                                            // ExtraText2
  b.Byte(0);                                                               // OptionByte0
  if (version >= 41) b.Byte(',').Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);  // group, OptionByte2, OptionByte3
  b.Byte(0);                                                               // OptionByte4
  b.Str("");                                                               // ExtraText3
  return b;
}

inline TBytes EmptyDefinitionsBlock() { return TBytes().Str("").Str("").Int32(0); }

// Movie `index` of the catalogs below: numbered from 1, one custom value.
inline TRecordValues MovieValues(int index) {
  TRecordValues v = SampleValues();
  v.Number = index + 1;
  v.OriginalTitle = "Movie " + std::to_string(index + 1);
  v.CustomValues = {"value " + std::to_string(index + 1)};
  return v;
}

// Header, definitions block (4.0 and later) and `movies` records.
inline TBytes Catalog(int version, int movies) {
  TBytes b = Header(version);
  if (version >= 40) b.Append(DefinitionsBlock(version));
  for (int i = 0; i < movies; ++i) b.Append(Record(MovieValues(i), version));
  return b;
}

}  // namespace testbytes
