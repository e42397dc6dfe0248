#include "catalog/movie.h"

#include <limits>

#include "catalog/signatures.h"
#include "runtime/exceptions.h"

namespace cat {

namespace {

// Ratings of formats before 3.5 are whole points; later ones are tenths.
std::int32_t RatingInTenths(std::int32_t points) {
  if (points == -1) return -1;
  // Wraps like the 32-bit field it is stored in, for any value in the file.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(points) * 10u);
}

}  // namespace

TMovie::TMovie(TCustomFieldsProperties* definitions) : CustomFields(definitions) {}

// The record's items in file order; the integers do not follow the
// declaration order of the members.
void TMovie::ReadFromStream(rt::TStream& stream, int catalogVersion, TEmptiedValuesTally* tally) {
  Number = stream.ReadInt32();
  Date = stream.ReadInt32();
  Rating = stream.ReadInt32();
  if (catalogVersion < FirstVersionWithRatingTenths) Rating = RatingInTenths(Rating);
  Year = stream.ReadInt32();
  Length = stream.ReadInt32();
  VideoBitrate = stream.ReadInt32();
  AudioBitrate = stream.ReadInt32();
  Disks = stream.ReadInt32();
  if (catalogVersion >= FirstVersionWithColorTag) ColorTag = stream.ReadInt32() % ColorTagCount;
  Checked = stream.ReadByte();
  MediaLabel = stream.ReadString();
  if (catalogVersion >= FirstVersionWithMediaType) {
    MediaType = stream.ReadString();
    Source = stream.ReadString();
  } else {
    MediaType.clear();
    Source.clear();
  }
  Borrower = stream.ReadString();
  OriginalTitle = stream.ReadString();
  TranslatedTitle = stream.ReadString();
  Director = stream.ReadString();
  Producer = stream.ReadString();
  Country = stream.ReadString();
  Category = stream.ReadString();
  Actors = stream.ReadString();
  URL = stream.ReadString();
  Description = stream.ReadString();
  Comments = stream.ReadString();
  VideoFormat = stream.ReadString();
  AudioFormat = stream.ReadString();
  Resolution = stream.ReadString();
  Framerate = stream.ReadString();
  Languages = stream.ReadString();
  Subtitles = stream.ReadString();
  Size = stream.ReadString();
  Picture = stream.ReadString();
  const std::int32_t pictureSize = stream.ReadInt32();
  // A size of zero or below carries no bytes and keeps what the movie had.
  if (pictureSize > 0) PictureData = stream.ReadBytes(pictureSize);
  if (catalogVersion >= FirstVersionWithCustomFields) CustomFields.ReadFromStream(stream, tally);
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
  stream.WriteInt32(Number);
  stream.WriteInt32(Date);
  stream.WriteInt32(Rating);
  stream.WriteInt32(Year);
  stream.WriteInt32(Length);
  stream.WriteInt32(VideoBitrate);
  stream.WriteInt32(AudioBitrate);
  stream.WriteInt32(Disks);
  if (catalogVersion >= FirstVersionWithColorTag) stream.WriteInt32(ColorTag);
  stream.WriteByte(Checked);
  stream.WriteString(MediaLabel);
  stream.WriteString(MediaType);
  stream.WriteString(Source);
  stream.WriteString(Borrower);
  stream.WriteString(OriginalTitle);
  stream.WriteString(TranslatedTitle);
  stream.WriteString(Director);
  stream.WriteString(Producer);
  stream.WriteString(Country);
  stream.WriteString(Category);
  stream.WriteString(Actors);
  stream.WriteString(URL);
  stream.WriteString(Description);
  stream.WriteString(Comments);
  stream.WriteString(VideoFormat);
  stream.WriteString(AudioFormat);
  stream.WriteString(Resolution);
  stream.WriteString(Framerate);
  stream.WriteString(Languages);
  stream.WriteString(Subtitles);
  stream.WriteString(Size);
  stream.WriteString(Picture);
  // The size field is 32 bits: a larger picture cannot be stored truthfully.
  if (pictureSize < 0 || pictureSize > std::numeric_limits<std::int32_t>::max()) throw rt::EWriteError();
  stream.WriteInt32(static_cast<std::int32_t>(pictureSize));
}

void TMovie::WriteAfterPicture(rt::TStream& stream, int catalogVersion) const {
  if (catalogVersion >= FirstVersionWithCustomFields) CustomFields.WriteToStream(stream);
}

}  // namespace cat
