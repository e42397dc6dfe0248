#include "catalog/movie.h"

#include <limits>
#include <new>
#include <string_view>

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

// A text item as each source reads it: a view of the bytes a reader holds
// whole, else a copy, in the movie's store where it has one.
TFieldText ReadText(rt::TStream& stream, TMovieStore* store) {
  const std::string text = stream.ReadString();
  return store != nullptr ? store->Keep(text) : TFieldText(text);
}

TFieldText ReadText(rt::TBlockReader& reader, TMovieStore* store) {
  if (reader.HoldsAll()) {
    const std::uint8_t* item = reader.ReadStringItem();
    return item != nullptr ? TFieldText::ViewOfItem(item) : TFieldText();
  }
  const std::string text = reader.ReadString();
  return store != nullptr ? store->Keep(text) : TFieldText(text);
}

TFieldText ReadText(TRecordSpanReader& reader, TMovieStore* store) {
  const std::string_view text = reader.ReadStringView();
  return store != nullptr ? store->Keep(text) : TFieldText(text);
}

// The record's items in file order; the integers do not follow the
// declaration order of the members. `TSource` is rt::TStream or
// rt::TBlockReader or TRecordSpanReader, which read the items alike.
template <typename TSource>
void ReadRecord(TMovie& m, TMovieStore* store, TSource& source, int catalogVersion, const TValueLayout& layout,
                TEmptiedValuesTally* tally) {
  const auto text = [&] { return ReadText(source, store); };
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
  m.MediaLabel = text();
  if (catalogVersion >= FirstVersionWithMediaType) {
    m.MediaType = text();
    m.Source = text();
  } else {
    m.MediaType.clear();
    m.Source.clear();
  }
  m.Borrower = text();
  m.OriginalTitle = text();
  m.TranslatedTitle = text();
  m.Director = text();
  m.Producer = text();
  m.Country = text();
  m.Category = text();
  m.Actors = text();
  m.URL = text();
  m.Description = text();
  m.Comments = text();
  m.VideoFormat = text();
  m.AudioFormat = text();
  m.Resolution = text();
  m.Framerate = text();
  m.Languages = text();
  m.Subtitles = text();
  m.Size = text();
  m.Picture = text();
  const std::int32_t pictureSize = source.ReadInt32();
  // A size of zero or below carries no bytes and keeps what the movie had.
  if (pictureSize > 0) m.PictureData = source.ReadBytes(pictureSize);
  if (catalogVersion >= FirstVersionWithCustomFields) m.CustomFields.ReadValues(source, layout, tally);
}

}  // namespace

TMovie::TMovie(TCustomFieldsProperties* definitions, TMovieStore* store) : CustomFields(definitions), Store(store) {
  if (Store != nullptr) Store->_AddRef();
}

TMovie::~TMovie() = default;

TMovie* TMovie::CreateIn(TMovieStore& store, TCustomFieldsProperties* definitions) {
  auto* movie = new (store.Room(sizeof(TMovie))) TMovie(definitions, &store);
  movie->AfterConstruction();
  return movie;
}

void TMovie::Free() {
  TMovieStore* store = Store;
  if (store == nullptr) {
    delete this;
    return;
  }
  // The room goes with the store.
  this->~TMovie();
  store->_Release();
}

void TMovie::ReadFromStream(rt::TStream& stream, int catalogVersion, TEmptiedValuesTally* tally) {
  const TValueLayout layout =
      catalogVersion >= FirstVersionWithCustomFields ? CustomFields.Properties->ValueLayout() : TValueLayout();
  ReadRecord(*this, Store, stream, catalogVersion, layout, tally);
}

void TMovie::ReadFromBlocks(rt::TBlockReader& reader, int catalogVersion, const TValueLayout& layout,
                            TEmptiedValuesTally* tally) {
  ReadRecord(*this, Store, reader, catalogVersion, layout, tally);
}

void TMovie::ReadFromSpan(TRecordSpanReader& reader, int catalogVersion, const TValueLayout& layout,
                          TEmptiedValuesTally* tally) {
  ReadRecord(*this, Store, reader, catalogVersion, layout, tally);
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
  for (const TFieldText* text :
       {&MediaLabel, &MediaType, &Source,    &Borrower,  &OriginalTitle, &TranslatedTitle, &Director,    &Producer,
        &Country,    &Category,  &Actors,    &URL,       &Description,   &Comments,        &VideoFormat, &AudioFormat,
        &Resolution, &Framerate, &Languages, &Subtitles, &Size,          &Picture}) {
    record.PutString(text->View());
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
