#include "catalog/fields.h"

namespace cat {

const std::array<std::string_view, FieldCount> FieldNames = {
    "Number",        "Checked",         "MediaLabel",     "MediaType",
    "Source",        "Date",            "Borrower",       "Rating",
    "OriginalTitle", "TranslatedTitle", "FormattedTitle", "Director",
    "Producer",      "Country",         "Category",       "Year",
    "Length",        "Actors",          "URL",            "Description",
    "Comments",      "VideoFormat",     "VideoBitrate",   "AudioFormat",
    "AudioBitrate",  "Resolution",      "Framerate",      "Languages",
    "Subtitles",     "Size",            "Disks",          "ColorTag",
};

TFieldKind FieldKindOf(TFieldIndex fieldIndex) {
  switch (fieldIndex) {
    case 0: case 1: case 5: case 7: case 31:
      return TFieldKind::Special;
    case 15: case 16: case 22: case 24: case 30:
      return TFieldKind::OptionalInteger;
    case 10:
      return TFieldKind::None;
    default:
      return fieldIndex < FieldCount ? TFieldKind::Text : TFieldKind::None;
  }
}

}  // namespace cat
