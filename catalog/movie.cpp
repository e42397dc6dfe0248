#include "catalog/movie.h"

#include <limits>

#include "catalog/signatures.h"
#include "runtime/exceptions.h"
#include "runtime/record_builder.h"

namespace cat {

namespace {

// Ratings of formats before 3.5 are whole points; later ones are tenths.
std::int32_t RatingInTenths(std::int32_t points) {
  if (points == -1) return -1;
  // Wraps like the 32-bit field it is stored in, for any value in the file.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(points) * 10u);
}

// The record's items in file order; the integers do not follow the
// declaration order of the members. `TSource` is rt::TStream or
// rt::TBlockReader or TRecordSpanReader, which read the items alike.
template <typename TSource>
void ReadRecord(TMovie& m, TSource& source, int catalogVersion, const TValueLayout& layout,
                TEmptiedValuesTally* tally) {
  m.Number = source.ReadInt32();
  m.Date = source.ReadInt32();
  m.Rating = source.ReadInt32();
  if (catalogVersion < FirstVersionWithRatingTenths) m.Rating = RatingInTenths(m.Rating);
  m.Year = source.ReadInt32();
  m.Length = source.ReadInt32();
  m.VideoBitrate = source.ReadInt32();
  m.AudioBitrate = source.ReadInt32();
  m.Disks = source.ReadInt32();
  if (catalogVersion >= FirstVersionWithColorTag) m.ColorTag = source.ReadInt32() % ColorTagCount;
  m.Checked = source.ReadByte();
  m.MediaLabel = source.ReadString();
  if (catalogVersion >= FirstVersionWithMediaType) {
    m.MediaType = source.ReadString();
    m.Source = source.ReadString();
  } else {
    m.MediaType.clear();
    m.Source.clear();
  }
  m.Borrower = source.ReadString();
  m.OriginalTitle = source.ReadString();
  m.TranslatedTitle = source.ReadString();
  m.Director = source.ReadString();
  m.Producer = source.ReadString();
  m.Country = source.ReadString();
  m.Category = source.ReadString();
  m.Actors = source.ReadString();
  m.URL = source.ReadString();
  m.Description = source.ReadString();
  m.Comments = source.ReadString();
  m.VideoFormat = source.ReadString();
  m.AudioFormat = source.ReadString();
  m.Resolution = source.ReadString();
  m.Framerate = source.ReadString();
  m.Languages = source.ReadString();
  m.Subtitles = source.ReadString();
  m.Size = source.ReadString();
  m.Picture = source.ReadString();
  const std::int32_t pictureSize = source.ReadInt32();
  // A size of zero or below carries no bytes and keeps what the movie had.
  if (pictureSize > 0) m.PictureData = source.ReadBytes(pictureSize);
  if (catalogVersion >= FirstVersionWithCustomFields) m.CustomFields.ReadValues(source, layout, tally);
}

}  // namespace

TMovie::TMovie(TCustomFieldsProperties* definitions) : CustomFields(definitions) {}

void TMovie::ReadFromStream(rt::TStream& stream, int catalogVersion, TEmptiedValuesTally* tally) {
  const TValueLayout layout =
      catalogVersion >= FirstVersionWithCustomFields ? CustomFields.Properties->ValueLayout() : TValueLayout();
  ReadRecord(*this, stream, catalogVersion, layout, tally);
}

void TMovie::ReadFromBlocks(rt::TBlockReader& reader, int catalogVersion, const TValueLayout& layout,
                            TEmptiedValuesTally* tally) {
  ReadRecord(*this, reader, catalogVersion, layout, tally);
}

void TMovie::ReadFromSpan(TRecordSpanReader& reader, int catalogVersion, const TValueLayout& layout,
                          TEmptiedValuesTally* tally) {
  ReadRecord(*this, reader, catalogVersion, layout, tally);
}

void TMovie::WriteToStream(rt::TStream& stream, int catalogVersion) const {
  const std::size_t pictureSize = PictureData ? PictureData->size() : 0;
  WriteUpToPictureSize(stream, catalogVersion, static_cast<std::int64_t>(pictureSize));
  if (pictureSize > 0) stream.Write(PictureData->data(), pictureSize);
  WriteAfterPicture(stream, catalogVersion);
}

void TMovie::WriteToStream(rt::TStream& stream, int catalogVersion, rt::TStream& picture,
                           std::int64_t pictureSize) const {
  WriteUpToPictureSize(stream, catalogVersion, pictureSize);
  stream.CopyFrom(picture, pictureSize);
  WriteAfterPicture(stream, catalogVersion);
}

void TMovie::WriteUpToPictureSize(rt::TStream& stream, int catalogVersion, std::int64_t pictureSize) const {
  rt::TRecordBuilder record;
  record.PutInt32(Number);
  record.PutInt32(Date);
  record.PutInt32(Rating);
  record.PutInt32(Year);
  record.PutInt32(Length);
  record.PutInt32(VideoBitrate);
  record.PutInt32(AudioBitrate);
  record.PutInt32(Disks);
  if (catalogVersion >= FirstVersionWithColorTag) record.PutInt32(ColorTag);
  record.PutByte(Checked);
  for (const std::string* text :
       {&MediaLabel, &MediaType, &Source,    &Borrower,  &OriginalTitle, &TranslatedTitle, &Director,    &Producer,
        &Country,    &Category,  &Actors,    &URL,       &Description,   &Comments,        &VideoFormat, &AudioFormat,
        &Resolution, &Framerate, &Languages, &Subtitles, &Size,          &Picture}) {
    record.PutString(*text);
  }
  // The size field is 32 bits: a larger picture cannot be stored truthfully.
  if (pictureSize < 0 || pictureSize > std::numeric_limits<std::int32_t>::max()) throw rt::EWriteError();
  record.PutInt32(static_cast<std::int32_t>(pictureSize));
  // One call through the stream for all of it.
  record.WriteTo(stream);
}

void TMovie::WriteAfterPicture(rt::TStream& stream, int catalogVersion) const {
  if (catalogVersion >= FirstVersionWithCustomFields) CustomFields.WriteToStream(stream);
}

}  // namespace cat
