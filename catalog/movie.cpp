#include "catalog/movie.h"

#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string_view>

#include "catalog/record_items.h"
#include "catalog/signatures.h"
#include "runtime/exceptions.h"
#include "runtime/little_endian.h"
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
  if (text.empty()) return {};
  // The span may lie in the store's file, whose items a text can view.
  const auto* item = reinterpret_cast<const std::uint8_t*>(text.data()) - 4;
  if (store != nullptr && store->InFile(item, 4 + text.size())) return TFieldText::ViewOfItem(item);
  return store != nullptr ? store->Keep(text) : TFieldText(text);
}

// A picture item as each source reads it: a view of the bytes a reader
// holds whole, or of the store's file where the span lies in it, else an
// owned copy. A size of zero or below carries no bytes and keeps what the
// movie had.
void ReadPicture(rt::TStream& stream, TMovieStore* /*store*/, TPictureData& picture) {
  const std::int32_t size = stream.ReadInt32();
  if (size > 0) picture = stream.ReadBytes(size);
}

void ReadPicture(rt::TBlockReader& reader, TMovieStore* /*store*/, TPictureData& picture) {
  if (reader.HoldsAll()) {
    if (const std::uint8_t* item = reader.ReadBytesItem(); item != nullptr) picture = TPictureData::ViewOfItem(item);
    return;
  }
  const std::int32_t size = reader.ReadInt32();
  if (size > 0) picture = reader.ReadBytes(size);
}

void ReadPicture(TRecordSpanReader& reader, TMovieStore* store, TPictureData& picture) {
  const std::int32_t size = reader.ReadInt32();
  if (size <= 0) return;
  const std::span<const std::uint8_t> bytes = reader.ReadBytesInPlace(size);
  const std::uint8_t* item = bytes.data() - 4;
  if (store != nullptr && store->InFile(item, 4 + bytes.size())) {
    picture = TPictureData::ViewOfItem(item);
  } else {
    picture = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
}

// A number as the movie keeps it.
std::int32_t ReadNumber(const TRecordItem& item, std::int32_t value, int catalogVersion) {
  if (item.Rule == TFieldRule::Rating && catalogVersion < FirstVersionWithRatingTenths) return RatingInTenths(value);
  if (item.Rule == TFieldRule::ColorTag) return value % ColorTagCount;
  return value;
}

// The record's items as RecordItems lists them. `TSource` is rt::TStream or
// rt::TBlockReader or TRecordSpanReader, which read the items alike.
template <typename TSource>
void ReadRecord(TMovie& m, TMovieStore* store, TSource& source, int catalogVersion, const TValueLayout& layout,
                TEmptiedValuesTally* tally) {
  for (const TRecordItem& item : RecordItems) {
    if (!InRecord(item, catalogVersion)) {
      // A text the version lacks is empty; other items keep what the movie had.
      if (item.Type == TItemType::Text) (m.*item.Text).clear();
      continue;
    }
    switch (item.Type) {
      case TItemType::Integer: m.*item.Integer = ReadNumber(item, source.ReadInt32(), catalogVersion); break;
      case TItemType::Flag: m.*item.Byte = source.ReadByte(); break;
      case TItemType::Text: m.*item.Text = ReadText(source, store); break;
      case TItemType::Picture: ReadPicture(source, store, m.PictureData); break;
      case TItemType::CustomValues: m.CustomFields.ReadValues(source, layout, tally, store); break;
      case TItemType::None: break;
    }
  }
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
  SourceRecord = nullptr;
  const TValueLayout layout =
      catalogVersion >= FirstVersionWithCustomFields ? CustomFields.Properties->ValueLayout() : TValueLayout();
  ReadRecord(*this, Store, stream, catalogVersion, layout, tally);
}

void TMovie::ReadFromBlocks(rt::TBlockReader& reader, int catalogVersion, const TValueLayout& layout,
                            TEmptiedValuesTally* tally) {
  SourceRecord = reader.HoldsAll() && Store != nullptr ? reader.Here() : nullptr;
  ReadRecord(*this, Store, reader, catalogVersion, layout, tally);
}

void TMovie::ReadFromSpan(TRecordSpanReader& reader, int catalogVersion, const TValueLayout& layout,
                          TEmptiedValuesTally* tally) {
  SourceRecord = nullptr;
  ReadRecord(*this, Store, reader, catalogVersion, layout, tally);
}

std::optional<std::size_t> TMovie::SameItemBytes(const TRecordItem& item, const std::uint8_t* at) const {
  switch (item.Type) {
    case TItemType::Integer:
      if (rt::DecodeInt32(at) != this->*item.Integer) return std::nullopt;
      return 4;
    case TItemType::Flag:
      if (*at != this->*item.Byte) return std::nullopt;
      return 1;
    case TItemType::Text: {
      const TFieldText& text = this->*item.Text;
      if (text.empty() ? rt::DecodeInt32(at) != 0 : !text.Views(at)) return std::nullopt;
      return 4 + text.size();
    }
    case TItemType::Picture: {
      // Still the view of this item, or none held where the file holds none.
      const std::size_t held = PictureData.size();
      if (held == 0 ? rt::DecodeInt32(at) != 0 : !PictureData.Views(at)) return std::nullopt;
      return 4 + held;
    }
    case TItemType::CustomValues: return CustomFields.UnchangedBlockSize(at);
    case TItemType::None: break;
  }
  return 0;
}

std::size_t TMovie::UnchangedRecordSize(int catalogVersion) const {
  if (SourceRecord == nullptr) return 0;
  const CatalogVersion read = Store->FileVersion();
  const CatalogVersion written = WrittenLayoutVersion(catalogVersion);
  const std::uint8_t* at = SourceRecord;
  for (const TRecordItem& item : RecordItems) {
    // The same items in both layouts, or the bytes differ.
    if (InRecord(item, read) != InRecord(item, written)) return 0;
    if (!InRecord(item, written)) continue;
    // Every item but the values block starts with four bytes at least.
    if (item.Type != TItemType::CustomValues && !Store->InFile(at, 4)) return 0;
    const std::optional<std::size_t> size = SameItemBytes(item, at);
    if (!size) return 0;
    at += *size;
  }
  return static_cast<std::size_t>(at - SourceRecord);
}

void TMovie::WriteToStream(rt::TStream& stream, int catalogVersion) const {
  // A record that would be written as it was read is copied as one block.
  if (const std::size_t unchanged = UnchangedRecordSize(catalogVersion); unchanged > 0) {
    stream.Write(SourceRecord, unchanged);
    return;
  }
  const std::size_t pictureSize = PictureData.size();
  WriteUpToPictureSize(stream, catalogVersion, static_cast<std::int64_t>(pictureSize));
  if (pictureSize > 0) stream.Write(PictureData.data(), pictureSize);
  WriteAfterPicture(stream, catalogVersion);
}

void TMovie::WriteToStream(rt::TStream& stream, int catalogVersion, rt::TStream& picture,
                           std::int64_t pictureSize) const {
  WriteUpToPictureSize(stream, catalogVersion, pictureSize);
  stream.CopyFrom(picture, pictureSize);
  WriteAfterPicture(stream, catalogVersion);
}

void TMovie::WriteUpToPictureSize(rt::TStream& stream, int catalogVersion, std::int64_t pictureSize) const {
  // The size field is 32 bits: a larger picture cannot be stored truthfully.
  if (pictureSize < 0 || pictureSize > std::numeric_limits<std::int32_t>::max()) throw rt::EWriteError();
  const CatalogVersion written = WrittenLayoutVersion(catalogVersion);
  rt::TRecordBuilder record;
  for (const TRecordItem& item : RecordItems) {
    if (!InRecord(item, written)) continue;
    if (item.Type == TItemType::Picture) break;
    switch (item.Type) {
      case TItemType::Integer: record.PutInt32(this->*item.Integer); break;
      case TItemType::Flag: record.PutByte(this->*item.Byte); break;
      case TItemType::Text: record.PutString((this->*item.Text).View()); break;
      default: break;
    }
  }
  record.PutInt32(static_cast<std::int32_t>(pictureSize));
  // One call through the stream for all of it.
  record.WriteTo(stream);
}

void TMovie::WriteAfterPicture(rt::TStream& stream, int catalogVersion) const {
  if (WrittenLayoutVersion(catalogVersion) >= FirstVersionWithCustomFields) CustomFields.WriteToStream(stream);
}

}  // namespace cat
