#include "catalog/movie.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalog/record_items.h"
#include "catalog/record_layouts.h"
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

// A text item as each source reads it, other than from bytes a block
// reader holds whole: a copy, in the movie's store where it has one.
TFieldText ReadText(rt::TStream& stream, TMovieStore* store) {
  const std::string text = stream.ReadString();
  return store != nullptr ? store->Keep(text) : TFieldText(text);
}

TFieldText ReadText(rt::TBlockReader& reader, TMovieStore* store) {
  std::string spare;
  const std::string_view text = reader.ReadStringView(spare);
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

static_assert(
    [] {
      for (std::size_t i = 0; i < RecordItems.size(); ++i) {
        const bool leading = RecordItems[i].Type == TItemType::Integer || RecordItems[i].Type == TItemType::Flag;
        const bool text = RecordItems[i].Type == TItemType::Text;
        if (leading != (i < LeadingItems) || text != (i >= LeadingItems && i < PictureItem)) return false;
      }
      return true;
    }(),
    "a record's numbers lead, its texts follow them up to the picture: a walk through them jumps text by text");

// A number as the movie keeps it, read by an item of `rule` in a record of
// layout version `V`.
template <TFieldRule rule, CatalogVersion V>
std::int32_t ReadNumber(std::int32_t value) {
  if constexpr (rule == TFieldRule::Rating && V < FirstVersionWithRatingTenths) return RatingInTenths(value);
  if constexpr (rule == TFieldRule::ColorTag) return value % ColorTagCount;
  return value;
}

// Item `I` of RecordItems in a record of layout version `V`.
template <std::size_t I, CatalogVersion V, typename TSource>
void ReadItem(TMovie& m, TRecordFields& f, TMovieStore* store, TSource& source, const TValueLayout& layout,
              TEmptiedValuesTally* tally) {
  constexpr TRecordItem item = RecordItems[I];
  if constexpr (!InRecord(item, V)) {
    // A text the version lacks is empty; other items keep what the movie had.
    if constexpr (item.Type == TItemType::Text) (f.*item.Text).clear();
  } else if constexpr (item.Type == TItemType::Integer) {
    f.*item.Integer = ReadNumber<item.Rule, V>(source.ReadInt32());
  } else if constexpr (item.Type == TItemType::Flag) {
    f.*item.Byte = source.ReadByte();
  } else if constexpr (item.Type == TItemType::Text && std::is_same_v<TSource, rt::TBlockReader>) {
    // The bytes held whole are viewed in place, a path short enough to inline.
    if (source.HoldsAll()) {
      const std::uint8_t* text = source.ReadStringItem();
      f.*item.Text = text != nullptr ? TFieldText::ViewOfItem(text) : TFieldText();
    } else {
      f.*item.Text = ReadText(source, store);
    }
  } else if constexpr (item.Type == TItemType::Text) {
    f.*item.Text = ReadText(source, store);
  } else if constexpr (item.Type == TItemType::Picture) {
    ReadPicture(source, store, m.PictureData);
  } else if constexpr (item.Type == TItemType::CustomValues) {
    m.CustomFields.ReadValues(source, layout, tally, store);
  }
}

// Leading item `I` taken from `run`, the bytes of all of them.
template <std::size_t I, CatalogVersion V>
void DecodeLeadingItem(TRecordFields& f, const std::uint8_t* run) {
  constexpr TRecordItem item = RecordItems[I];
  constexpr std::size_t offset = LeadingOffset(I, V);
  if constexpr (!InRecord(item, V)) {
    return;
  } else if constexpr (item.Type == TItemType::Integer) {
    f.*item.Integer = ReadNumber<item.Rule, V>(rt::DecodeInt32(run + offset));
  } else {
    f.*item.Byte = run[offset];
  }
}

// The record's items as RecordItems lists them, for layout version `V`.
// `TSource` is rt::TStream or rt::TBlockReader or TRecordSpanReader, which
// read the items alike; the block reader takes the leading numbers and
// flag as one run.
// The picture's text, the last of the record's texts.
constexpr std::size_t PictureTextItem = PictureItem - 1;
static_assert(RecordItems[PictureTextItem].Text == &TRecordFields::Picture);

// `pictureText`, when given, is where the picture's text item starts, of a
// block reader that holds its bytes whole.
template <CatalogVersion V, typename TSource>
void ReadRecord(TMovie& m, TRecordFields& f, TMovieStore* store, TSource& source, const TValueLayout& layout,
                TEmptiedValuesTally* tally, const std::uint8_t** pictureText) {
  if constexpr (std::is_same_v<TSource, rt::TBlockReader>) {
    constexpr std::size_t runSize = LeadingOffset(LeadingItems, V);
    std::array<std::uint8_t, std::max<std::size_t>(runSize, 1)> spare;
    const std::uint8_t* run = source.ReadRun(runSize, spare.data());
    ForEachItem<0, LeadingItems>([&](auto i) { DecodeLeadingItem<i(), V>(f, run); });
  } else {
    ForEachItem<0, LeadingItems>([&](auto i) { ReadItem<i(), V>(m, f, store, source, layout, tally); });
  }
  ForEachItem<LeadingItems, PictureTextItem>([&](auto i) { ReadItem<i(), V>(m, f, store, source, layout, tally); });
  if constexpr (std::is_same_v<TSource, rt::TBlockReader>) {
    if (pictureText != nullptr) *pictureText = source.Here();
  }
  ForEachItem<PictureTextItem, RecordItems.size()>(
      [&](auto i) { ReadItem<i(), V>(m, f, store, source, layout, tally); });
}

template <typename TSource>
void ReadRecord(TMovie& m, TRecordFields& f, TMovieStore* store, TSource& source, int catalogVersion,
                const TValueLayout& layout, TEmptiedValuesTally* tally, const std::uint8_t** pictureText = nullptr) {
  InLayoutOf(catalogVersion,
             [&](auto version) { ReadRecord<version()>(m, f, store, source, layout, tally, pictureText); });
}

// The numbers and texts of the record of layout version `V` at `record`,
// which a read has gone through, into `f`: its texts view the record's
// items. The walk ends after the text `last`, where one is given.
template <CatalogVersion V>
void DecodeRecord(const std::uint8_t* record, TRecordFields& f, TFieldText TRecordFields::*last = nullptr) {
  ForEachItem<0, LeadingItems>([&](auto i) { DecodeLeadingItem<i(), V>(f, record); });
  const std::uint8_t* at = record + LeadingOffset(LeadingItems, V);
  EveryItem<LeadingItems, PictureItem>([&](auto i) {
    constexpr TRecordItem item = RecordItems[i()];
    if constexpr (InRecord(item, V)) {
      // A length below zero reads as the empty text and carries no bytes.
      const std::int32_t length = rt::DecodeInt32(at);
      f.*item.Text = length > 0 ? TFieldText::ViewOfItem(at) : TFieldText();
      at += 4 + static_cast<std::size_t>(std::max(length, 0));
    }
    return item.Text != last;
  });
}

// The number `number` of the record of layout version `V` at `record`; 0
// where the version has none.
template <CatalogVersion V>
std::int32_t LeadingNumber(const std::uint8_t* record, std::int32_t TRecordFields::*number) {
  std::int32_t value = 0;
  ForEachItem<0, LeadingItems>([&](auto i) {
    constexpr TRecordItem item = RecordItems[i()];
    if constexpr (item.Type == TItemType::Integer && InRecord(item, V)) {
      if (item.Integer == number) value = ReadNumber<item.Rule, V>(rt::DecodeInt32(record + LeadingOffset(i(), V)));
    }
  });
  return value;
}

// The Checked flag, the one leading item of a byte.
constexpr std::size_t CheckedItem =
    static_cast<std::size_t>(std::find_if(RecordItems.begin(), RecordItems.end(),
                                          [](const TRecordItem& item) { return item.Type == TItemType::Flag; }) -
                             RecordItems.begin());
static_assert(CheckedItem < LeadingItems && RecordItems[CheckedItem].Byte == &TRecordFields::Checked);

// The record at `record` in the file of `store`, decoded as DecodeRecord
// does for its version.
void DecodeRecord(const TMovieStore& store, const std::uint8_t* record, TRecordFields& f) {
  InLayoutOf(store.FileVersion(), [&](auto version) { DecodeRecord<version()>(record, f); });
}

// The leading item `I` as a write puts it, at its place in `run`.
template <std::size_t I, CatalogVersion V>
void EncodeLeadingItem(const TRecordFields& f, std::uint8_t* run) {
  constexpr TRecordItem item = RecordItems[I];
  constexpr std::size_t offset = LeadingOffset(I, V);
  if constexpr (!InRecord(item, V)) {
    return;
  } else if constexpr (item.Type == TItemType::Integer) {
    rt::EncodeInt32(f.*item.Integer, run + offset);
  } else {
    run[offset] = f.*item.Byte;
  }
}

// `size` when `same`, else none.
std::optional<std::size_t> SizeIfSame(bool same, std::size_t size) {
  return same ? std::optional<std::size_t>(size) : std::nullopt;
}

std::optional<std::size_t> SameTextSize(const TFieldText& text, const TMovieStore& store, const std::uint8_t* at) {
  if (!store.InFile(at, 4)) return std::nullopt;
  if (text.empty()) return SizeIfSame(rt::DecodeInt32(at) == 0, 4);
  // A view of the item there has its length.
  return SizeIfSame(text.Views(at), 4 + static_cast<std::size_t>(rt::DecodeInt32(at)));
}

// The text a movie reads from its record is the item there, unless its
// length is below zero: that reads as the empty text, written as one.
std::optional<std::size_t> SameRecordTextSize(const TMovieStore& store, const std::uint8_t* at) {
  if (!store.InFile(at, 4)) return std::nullopt;
  const std::int32_t length = rt::DecodeInt32(at);
  return SizeIfSame(length >= 0, 4 + static_cast<std::size_t>(std::max(length, 0)));
}

std::optional<std::size_t> SamePictureSize(const TPictureData& picture, const TMovieStore& store,
                                           const std::uint8_t* at) {
  if (!store.InFile(at, 4)) return std::nullopt;
  // Still the view of this item, or none held where the file holds none.
  const std::size_t held = picture.size();
  return SizeIfSame(held == 0 ? rt::DecodeInt32(at) == 0 : picture.Views(at), 4 + held);
}

// How many bytes at `at`, in the store's file, item `I` of layout version
// `V` gives when written, if it gives them as they are there; none when it
// gives others. The texts are those of `f`, or with `RecordTexts` those
// the movie reads from its record.
template <std::size_t I, CatalogVersion V, bool RecordTexts>
std::optional<std::size_t> SameItemSize(const TMovie& m, const TRecordFields& f, const TMovieStore& store,
                                        const std::uint8_t* at) {
  constexpr TRecordItem item = RecordItems[I];
  if constexpr (!InRecord(item, V) || item.Type == TItemType::None) {
    return 0;
  } else if constexpr (item.Type == TItemType::Integer) {
    return SizeIfSame(store.InFile(at, 4) && rt::DecodeInt32(at) == f.*item.Integer, 4);
  } else if constexpr (item.Type == TItemType::Flag) {
    return SizeIfSame(store.InFile(at, 1) && *at == f.*item.Byte, 1);
  } else if constexpr (item.Type == TItemType::Text && RecordTexts) {
    return SameRecordTextSize(store, at);
  } else if constexpr (item.Type == TItemType::Text) {
    return SameTextSize(f.*item.Text, store, at);
  } else if constexpr (item.Type == TItemType::Picture) {
    return SamePictureSize(m.PictureData, store, at);
  } else {
    return m.CustomFields.UnchangedBlockSize(at);
  }
}

// The size of the record of layout version `V` at `record`, read into `m`,
// when a write of `m` would give the same bytes; 0 when it would not.
template <CatalogVersion V, bool RecordTexts>
std::size_t UnchangedSize(const TMovie& m, const TRecordFields& f, const TMovieStore& store, const std::uint8_t* record,
                          rt::TPrefetchCursor& prefetch) {
  constexpr std::size_t runSize = LeadingOffset(LeadingItems, V);
  if (!store.InFile(record, runSize)) return 0;
  // The leading numbers and flag compared as one run.
  std::array<std::uint8_t, std::max<std::size_t>(runSize, 1)> run{};
  ForEachItem<0, LeadingItems>([&](auto i) { EncodeLeadingItem<i(), V>(f, run.data()); });
  if (std::memcmp(record, run.data(), runSize) != 0) return 0;
  const std::uint8_t* at = record + runSize;
  const bool same = EveryItem<LeadingItems, RecordItems.size()>([&](auto i) {
    prefetch.Ahead(at, store.FileEnd());
    const std::optional<std::size_t> size = SameItemSize<i(), V, RecordTexts>(m, f, store, at);
    if (size) at += *size;
    return size.has_value();
  });
  return same ? static_cast<std::size_t>(at - record) : 0;
}

// Item `I` of layout version `V` as a write puts it; the picture's bytes
// are the caller's.
template <std::size_t I, CatalogVersion V>
void PutItem(const TMovie& m, const TRecordFields& f, rt::TRecordBuilder& record) {
  constexpr TRecordItem item = RecordItems[I];
  static_assert(item.Type != TItemType::Picture);
  if constexpr (!InRecord(item, V) || item.Type == TItemType::None) {
    return;
  } else if constexpr (item.Type == TItemType::Integer) {
    record.PutInt32(f.*item.Integer);
  } else if constexpr (item.Type == TItemType::Flag) {
    record.PutByte(f.*item.Byte);
  } else if constexpr (item.Type == TItemType::Text) {
    record.PutString((f.*item.Text).View());
  } else {
    m.CustomFields.PutValues(record);
  }
}

template <std::size_t First, std::size_t Last, CatalogVersion V>
void PutItems(const TMovie& m, const TRecordFields& f, rt::TRecordBuilder& record) {
  ForEachItem<First, Last>([&](auto i) { PutItem<i(), V>(m, f, record); });
}

// A record put into a builder after what it held: taken back unless
// complete, so that a record that fails leaves none of its bytes there.
class TRecordPut {
public:
  explicit TRecordPut(rt::TRecordBuilder& pending) : Pending(pending), Start(pending.Size()) {}
  TRecordPut(const TRecordPut&) = delete;
  TRecordPut& operator=(const TRecordPut&) = delete;
  ~TRecordPut() {
    if (!Completed) Pending.Truncate(Start);
  }
  // Writes what the builder holds, the record's bytes so far included.
  void WriteTo(rt::TStream& stream) {
    Pending.WriteTo(stream);
    Start = 0;
  }
  void Complete() { Completed = true; }

private:
  rt::TRecordBuilder& Pending;
  std::size_t Start;
  bool Completed = false;
};

// The picture's size as its 32-bit field holds it: a larger picture cannot
// be stored truthfully.
std::int32_t PictureSizeField(std::int64_t pictureSize) {
  if (pictureSize < 0 || pictureSize > std::numeric_limits<std::int32_t>::max()) throw rt::EWriteError();
  return static_cast<std::int32_t>(pictureSize);
}

// The record of `movie` put after what `pending` holds, its picture's size
// field `sizeField`; `writePicture(put)` then writes the picture's bytes to
// the stream, after what the builder holds, before the items after them.
template <typename TWritePicture>
void PutAroundPicture(const TMovie& movie, int catalogVersion, std::int32_t sizeField, rt::TRecordBuilder& pending,
                      TWritePicture writePicture) {
  TRecordFields spare;
  const TRecordFields& fields = movie.Fields(spare);
  TRecordPut put(pending);
  InLayoutOf(WrittenLayoutVersion(catalogVersion), [&](auto written) {
    PutItems<0, PictureItem, written()>(movie, fields, pending);
    pending.PutInt32(sizeField);
    writePicture(put);
    PutItems<PictureItem + 1, RecordItems.size(), written()>(movie, fields, pending);
  });
  put.Complete();
}

}  // namespace

// A load places one movie per record.
static_assert(sizeof(TMovie) <= 64, "a movie takes one 64-byte step of its store");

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
  TRecordFields& fields = Edit();
  Values.SetRecord(nullptr);
  const TValueLayout layout =
      catalogVersion >= FirstVersionWithCustomFields ? CustomFields.Properties->ValueLayout() : TValueLayout();
  ReadRecord(*this, fields, Store, stream, catalogVersion, layout, tally);
}

void TMovie::ReadFromBlocks(rt::TBlockReader& reader, int catalogVersion, const TValueLayout& layout,
                            TEmptiedValuesTally* tally) {
  const std::uint8_t* record = reader.HoldsAll() && Store != nullptr ? reader.Here() : nullptr;
  if (reader.HoldsAll()) reader.PrefetchAhead();
  // A new movie read from the store's file is its record: what the read
  // takes from it is checked, then left there.
  if (record != nullptr && catalogVersion == Store->FileVersion() && Values.Record() == nullptr &&
      Values.Edits() == nullptr) {
    TRecordFields read;
    const std::uint8_t* pictureText = nullptr;
    Values.SetRecord(record);
    try {
      ReadRecord(*this, read, Store, reader, catalogVersion, layout, tally, &pictureText);
    } catch (...) {
      // A record that fails keeps what it read, as a read into the movie would.
      Values.MakeEdits(std::move(read));
      throw;
    }
    const auto offset = static_cast<std::size_t>(pictureText - record);
    if (read.Picture.empty()) {
      PictureTextOffset = NoPictureText;
    } else if (offset < NoPictureText) {
      PictureTextOffset = static_cast<std::uint32_t>(offset);
    }
    return;
  }
  TRecordFields& fields = Edit();
  Values.SetRecord(record);
  ReadRecord(*this, fields, Store, reader, catalogVersion, layout, tally);
}

void TMovie::ReadFromSpan(TRecordSpanReader& reader, int catalogVersion, const TValueLayout& layout,
                          TEmptiedValuesTally* tally) {
  TRecordFields& fields = Edit();
  Values.SetRecord(nullptr);
  ReadRecord(*this, fields, Store, reader, catalogVersion, layout, tally);
}

const TRecordFields& TMovie::Fields(TRecordFields& spare) const {
  if (const TRecordFields* edits = Values.Edits(); edits != nullptr) return *edits;
  if (const std::uint8_t* record = Values.Record(); record != nullptr) DecodeRecord(*Store, record, spare);
  return spare;
}

TRecordFields TMovie::LeadingItemsRead() const {
  TRecordFields read;
  if (const std::uint8_t* record = Values.Record(); record != nullptr) {
    InLayoutOf(Store->FileVersion(), [&](auto version) {
      ForEachItem<0, LeadingItems>([&](auto i) { DecodeLeadingItem<i(), version()>(read, record); });
    });
  }
  return read;
}

std::int32_t TMovie::Field(std::int32_t TRecordFields::*number) const {
  if (const TRecordFields* edits = Values.Edits(); edits != nullptr) return edits->*number;
  const std::uint8_t* record = Values.Record();
  if (record == nullptr) return 0;
  return InLayoutOf(Store->FileVersion(), [&](auto version) { return LeadingNumber<version()>(record, number); });
}

std::uint8_t TMovie::Checked() const {
  if (const TRecordFields* edits = Values.Edits(); edits != nullptr) return edits->Checked;
  const std::uint8_t* record = Values.Record();
  if (record == nullptr) return 0;
  return InLayoutOf(Store->FileVersion(), [&](auto version) -> std::uint8_t {
    if constexpr (InRecord(RecordItems[CheckedItem], version())) return record[LeadingOffset(CheckedItem, version())];
    return 0;
  });
}

TFieldText TMovie::Field(TFieldText TRecordFields::*text) const {
  if (const TRecordFields* edits = Values.Edits(); edits != nullptr) return (edits->*text).ViewOrCopy();
  const std::uint8_t* record = Values.Record();
  if (record == nullptr) return {};
  TRecordFields read;
  InLayoutOf(Store->FileVersion(), [&](auto version) { DecodeRecord<version()>(record, read, text); });
  return std::move(read.*text);
}

TFieldText TMovie::Picture() const {
  const std::uint8_t* record = Values.Record();
  if (Values.Edits() == nullptr && record != nullptr) {
    if (PictureTextOffset == NoPictureText) return {};
    if (PictureTextOffset != 0) return TFieldText::ViewOfItem(record + PictureTextOffset);
  }
  return Field(&TRecordFields::Picture);
}

void TMovie::SetText(TFieldText TRecordFields::*text, std::string_view value) { Edit().*text = TFieldText(value); }

TRecordFields& TMovie::Edit() {
  if (TRecordFields* edits = Values.Edits(); edits != nullptr) return *edits;
  TRecordFields fields;
  if (const std::uint8_t* record = Values.Record(); record != nullptr) DecodeRecord(*Store, record, fields);
  return Values.MakeEdits(std::move(fields));
}

std::span<const std::uint8_t> TMovie::UnchangedRecord(int catalogVersion, rt::TPrefetchCursor& prefetch) const {
  const std::uint8_t* record = Values.Record();
  if (record == nullptr) return {};
  prefetch.Ahead(record, Store->FileEnd());
  const std::size_t size = InLayoutOf(Store->FileVersion(), [&](auto read) {
    return InLayoutOf(WrittenLayoutVersion(catalogVersion), [&](auto written) -> std::size_t {
      // The same items in both layouts, or the bytes differ.
      if constexpr (SameItems(read(), written())) {
        // Without a copy of its own the movie's values are its record's,
        // as read: only what a read changes can differ.
        const TRecordFields* edits = Values.Edits();
        if (edits != nullptr) return UnchangedSize<written(), false>(*this, *edits, *Store, record, prefetch);
        return UnchangedSize<written(), true>(*this, LeadingItemsRead(), *Store, record, prefetch);
      } else {
        return 0;
      }
    });
  });
  return {record, size};
}

void TMovie::WriteToStream(rt::TStream& stream, int catalogVersion) const {
  // A record that would be written as it was read is copied as one block.
  rt::TPrefetchCursor prefetch;
  if (const std::span<const std::uint8_t> unchanged = UnchangedRecord(catalogVersion, prefetch); !unchanged.empty()) {
    stream.Write(unchanged.data(), unchanged.size());
    return;
  }
  rt::TRecordBuilder pending;
  WriteNewRecord(stream, catalogVersion, pending);
  pending.WriteTo(stream);
}

void TMovie::WriteToStream(rt::TStream& stream, int catalogVersion, rt::TStream& picture,
                           std::int64_t pictureSize) const {
  rt::TRecordBuilder pending;
  WriteWithPicture(stream, catalogVersion, picture, pictureSize, pending);
  pending.WriteTo(stream);
}

void TMovie::WriteNewRecord(rt::TStream& stream, int catalogVersion, rt::TRecordBuilder& pending) const {
  const std::size_t pictureSize = PictureData.size();
  const std::int32_t sizeField = PictureSizeField(static_cast<std::int64_t>(pictureSize));
  PutAroundPicture(*this, catalogVersion, sizeField, pending, [&](TRecordPut& put) {
    if (pictureSize == 0) return;
    put.WriteTo(stream);
    stream.Write(PictureData.data(), pictureSize);
  });
}

void TMovie::WriteWithPicture(rt::TStream& stream, int catalogVersion, rt::TStream& picture, std::int64_t pictureSize,
                              rt::TRecordBuilder& pending) const {
  PutAroundPicture(*this, catalogVersion, PictureSizeField(pictureSize), pending, [&](TRecordPut& put) {
    put.WriteTo(stream);
    stream.CopyFrom(picture, pictureSize);
  });
}

}  // namespace cat
