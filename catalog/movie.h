#pragma once
// One movie of a catalog and its record in the catalog file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/custom_fields.h"
#include "catalog/interfaces.h"
#include "catalog/record_span_reader.h"
#include "runtime/block_reader.h"
#include "runtime/streams.h"

namespace cat {

using TPictureData = std::vector<std::uint8_t>;

// Colour tags are numbered below this; reading and setting a tag reduce it
// by the truncating remainder, so a negative tag stays negative.
inline constexpr std::int32_t ColorTagCount = 13;

class TMovie : public TInterfacedObject, public IMovieRecord {
public:
  // Every number 0, every string empty, no picture bytes; values bound to
  // `definitions`, which the movie refers to but does not own.
  explicit TMovie(TCustomFieldsProperties* definitions);
  static TMovie* Create(TCustomFieldsProperties* definitions) { return New<TMovie>(definitions); }

  TCustomFields CustomFields;
  std::int32_t Number = 0;
  std::string MediaLabel;
  std::string MediaType;
  std::string Source;
  std::int32_t Date = 0;
  std::string Borrower;
  std::int32_t Rating = 0;
  std::string OriginalTitle;
  std::string TranslatedTitle;
  std::string Director;
  std::string Producer;
  std::string Country;
  std::string Category;
  std::int32_t Year = 0;
  std::int32_t Length = 0;
  std::string Actors;
  std::string URL;
  std::string Description;
  std::string Comments;
  std::string VideoFormat;
  std::int32_t VideoBitrate = 0;
  std::string AudioFormat;
  std::int32_t AudioBitrate = 0;
  std::string Resolution;
  std::string Framerate;
  std::string Languages;
  std::string Subtitles;
  std::string Size;
  std::int32_t Disks = 0;
  // The byte as read: non-zero is true; written back unchanged.
  std::uint8_t Checked = 0;
  std::int32_t ColorTag = 0;
  // A linked picture's path, or a stored picture's extension (".jpg").
  std::string Picture;
  // The stored image bytes; absent for a linked picture or none.
  std::optional<TPictureData> PictureData;

  // Custom values emptied by normalisation are told to `tally` when given.
  void ReadFromStream(rt::TStream& stream, int catalogVersion, TEmptiedValuesTally* tally = nullptr);
  // The same record as a load reads it: from blocks in memory, its custom
  // values placed by the layout found once for the whole load.
  void ReadFromBlocks(rt::TBlockReader& reader, int catalogVersion, const TValueLayout& layout,
                      TEmptiedValuesTally* tally);
  // The same record from bytes in memory, as a recovering load reads it.
  void ReadFromSpan(TRecordSpanReader& reader, int catalogVersion, const TValueLayout& layout,
                    TEmptiedValuesTally* tally);
  void WriteToStream(rt::TStream& stream, int catalogVersion) const;
  // The same record with `pictureSize` bytes read from `picture` as its
  // stored picture in place of PictureData: they are copied from stream to
  // stream in bounded chunks, never held whole. A picture that cannot be
  // read to its end fails with the read failure, the record left unfinished.
  void WriteToStream(rt::TStream& stream, int catalogVersion, rt::TStream& picture, std::int64_t pictureSize) const;

  // IMovieRecord: text access by field index; never fails.
  std::string GetFieldValue(TFieldIndex fieldIndex) override;
  std::int32_t GetIntFieldValue(TFieldIndex fieldIndex) override;
  void SetFieldValue(TFieldIndex fieldIndex, const std::string& value) override;

protected:
  ~TMovie() override = default;

private:
  // The record's items in file order around the picture's bytes.
  void WriteUpToPictureSize(rt::TStream& stream, int catalogVersion, std::int64_t pictureSize) const;
  void WriteAfterPicture(rt::TStream& stream, int catalogVersion) const;
};

}  // namespace cat
