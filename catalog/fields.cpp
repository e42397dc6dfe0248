#include "catalog/fields.h"

namespace cat {

const std::array<std::string_view, FieldCount> FieldNames = {
    "Number",      "Checked",       "MediaLabel",      "MediaType",      "Source",     "Date",        "Borrower",
    "Rating",      "OriginalTitle", "TranslatedTitle", "FormattedTitle", "Director",   "Producer",    "Country",
    "Category",    "Year",          "Length",          "Actors",         "URL",        "Description", "Comments",
    "VideoFormat", "VideoBitrate",  "AudioFormat",     "AudioBitrate",   "Resolution", "Framerate",   "Languages",
    "Subtitles",   "Size",          "Disks",           "ColorTag",
};

}  // namespace cat
