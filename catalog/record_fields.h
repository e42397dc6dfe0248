#pragma once
// A movie's numbers and texts, as a record gives them: what a movie holds
// once it has been changed or was read from no file kept in memory, and
// what a walk through its record decodes at once.

#include <cstdint>

#include "catalog/field_text.h"

namespace cat {

struct TRecordFields {
  // The numbers side by side, so that no text's alignment pads them.
  std::int32_t Number = 0;
  std::int32_t Date = 0;
  std::int32_t Rating = 0;
  std::int32_t Year = 0;
  std::int32_t Length = 0;
  std::int32_t VideoBitrate = 0;
  std::int32_t AudioBitrate = 0;
  std::int32_t Disks = 0;
  std::int32_t ColorTag = 0;
  // The byte as read: non-zero is true; written back unchanged.
  std::uint8_t Checked = 0;
  TFieldText MediaLabel;
  TFieldText MediaType;
  TFieldText Source;
  TFieldText Borrower;
  TFieldText OriginalTitle;
  TFieldText TranslatedTitle;
  TFieldText Director;
  TFieldText Producer;
  TFieldText Country;
  TFieldText Category;
  TFieldText Actors;
  TFieldText URL;
  TFieldText Description;
  TFieldText Comments;
  TFieldText VideoFormat;
  TFieldText AudioFormat;
  TFieldText Resolution;
  TFieldText Framerate;
  TFieldText Languages;
  TFieldText Subtitles;
  TFieldText Size;
  // A linked picture's path, or a stored picture's extension (".jpg").
  TFieldText Picture;
};

}  // namespace cat
