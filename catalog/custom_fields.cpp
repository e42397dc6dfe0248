/*
 * Keeps custom field definitions and each movie's values for them, and reads and writes both. A
 * definition ties its tag to a numbered place, and values are looked up by place, whatever order
 * the definitions stand in. The word Values has four states: zero for none, a marked address of a
 * block in the loaded file, a marked address of a table of items, or the plain address of a packed
 * block. ReadValues picks the state on loading; SetValue and RemoveValue build a new block.
 * Definitions must be read before values, which carry no tags in the stream.
 */
#include "catalog/custom_fields.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "catalog/emptied_values_tally.h"
#include "catalog/movie_store.h"
#include "catalog/record_span_reader.h"
#include "catalog/signatures.h"
#include "runtime/block_reader.h"
#include "runtime/caseless_text.h"
#include "runtime/little_endian.h"
#include "runtime/record_builder.h"
#include "runtime/sorted_list_batch.h"

namespace cat {

// The version decides which parts are present, and parts that are absent leave their members as
// they were. The type is read before the default text because normalising that text depends on it.
void TCustomFieldProperties::ReadFromStream(rt::TStream& stream, int version, TEmptiedValuesTally* tally) {
  const bool extras = version >= FirstVersionWithDefinitionExtras;
  FieldName = stream.ReadString();
  if (extras) ExtraText1 = stream.ReadString();
  FieldType = FieldTypeFromName(stream.ReadString());
  const std::string defaultText = stream.ReadString();
  DefaultValue = NormalizeFieldValue(defaultText, FieldType, true, true);
  if (tally != nullptr) tally->DefaultValue(*this, defaultText, DefaultValue);
  if (extras) ExtraText2 = stream.ReadString();
  OptionByte0 = stream.ReadByte();
  if (extras) {
    OptionChar = static_cast<char>(stream.ReadByte());
    OptionByte2 = stream.ReadByte();
    OptionByte3 = stream.ReadByte();
    OptionByte4 = stream.ReadByte();
    // The single bytes after the group repeat two of its members; the later copy wins.
    OptionByte2 = stream.ReadByte();
    OptionByte3 = stream.ReadByte();
  }
  // A zero, whether just read or left from before, becomes a comma, so OptionChar is never zero
  // after a read.
  if (OptionChar == '\0') OptionChar = ',';
  // With the extras this is a second copy of OptionByte4 and replaces the one read in the group;
  // without them it is the only copy.
  OptionByte4 = stream.ReadByte();
  ExtraText3 = stream.ReadString();
  if (FieldType == ftList) {
    const std::int32_t count = stream.ReadInt32();
    for (std::int32_t i = 0; i < count; ++i) ListValues.push_back(stream.ReadString());
    if (extras) {
      for (std::uint8_t& option : ListOptions) option = stream.ReadByte();
    }
  }
}

// Mirrors ReadFromStream, so a change to the order or to a version test has to be made in both.
// Bytes that the format holds twice are written twice from one member. The default is normalised
// again, which also covers one assigned since the read.
void TCustomFieldProperties::WriteToStream(rt::TStream& stream, int version) const {
  const bool extras = version >= FirstVersionWithDefinitionExtras;
  stream.WriteString(FieldName);
  if (extras) stream.WriteString(ExtraText1);
  stream.WriteString(FieldTypeToName(FieldType));
  stream.WriteString(NormalizeFieldValue(DefaultValue, FieldType, true, true));
  if (extras) stream.WriteString(ExtraText2);
  stream.WriteByte(OptionByte0);
  if (extras) {
    stream.WriteByte(static_cast<std::uint8_t>(OptionChar));
    stream.WriteByte(OptionByte2);
    stream.WriteByte(OptionByte3);
    stream.WriteByte(OptionByte4);
    stream.WriteByte(OptionByte2);
    stream.WriteByte(OptionByte3);
  }
  stream.WriteByte(OptionByte4);
  stream.WriteString(ExtraText3);
  if (FieldType == ftList) {
    stream.WriteInt32(static_cast<std::int32_t>(ListValues.size()));
    for (const std::string& item : ListValues) stream.WriteString(item);
    if (extras) {
      for (std::uint8_t option : ListOptions) stream.WriteByte(option);
    }
  }
}

// Gives null for a tag that is not listed and, unlike AddField, adds nothing. The list keeps the
// definition.
TCustomFieldProperties* TCustomFieldsProperties::Find(const std::string& tag) const {
  const int index = IndexOf(tag);
  return index < 0 ? nullptr : Objects(index);
}

std::unique_ptr<TCustomFieldProperties> TCustomFieldsProperties::NewDefinition(const std::string& tag) {
  auto definition = std::make_unique<TCustomFieldProperties>(tag);
  definition->ValuePlace = ValuePlaceFor(tag);
  return definition;
}

// A null object at the index marks a tag that has no definition yet. An existing definition comes
// back untouched, so the call can be repeated for the same tag.
TCustomFieldProperties* TCustomFieldsProperties::AddField(const std::string& tag) {
  const int index = Add(tag);
  if (Objects(index) == nullptr) TSortedObjectList::SetObject(index, NewDefinition(tag));
  return Objects(index);
}

// Places is left alone: a tag added again later gets its old place, and values already stored by
// place still belong to the same tag.
void TCustomFieldsProperties::Clear() {
  TSortedObjectList::Clear();
  StreamTags.clear();
  HasStreamTags = false;
}

// Gives -1 for a tag that never had a place, which At answers with an empty value. Unlike
// ValuePlaceFor, it assigns nothing.
int TCustomFieldsProperties::ValuePlaceOf(const std::string& tag) const {
  const auto found = Places.find(rt::FoldedText(tag));
  return found == Places.end() ? -1 : found->second;
}

// Places are numbered from 0 in the order tags are first seen, so the third distinct tag gets 2.
// emplace leaves an existing entry as it is, and folding the tag makes spellings that differ only
// in case share one place.
int TCustomFieldsProperties::ValuePlaceFor(const std::string& tag) {
  return Places.emplace(rt::FoldedText(tag), static_cast<int>(Places.size())).first->second;
}

// Lists, in stream order, the definition and place that each value belongs to. AddField brings
// back a definition that was removed after its tag was read, because the stream still has a value
// for it. A tag listed twice gives two targets with the same place.
TValueLayout TCustomFieldsProperties::ValueLayout() {
  TValueLayout layout;
  const auto target = [&](const std::string& tag) {
    const TCustomFieldProperties* definition = AddField(tag);
    layout.Targets.push_back({definition, definition->ValuePlace});
  };
  if (HasStreamTags) {
    // Values follow the file's own definition order, which differs from the
    // list's when tags were merged or sorted differently.
    for (const std::string& tag : StreamTags) target(tag);
  } else {
    for (int i = 0; i < Count(); ++i) target(Keys(i));
  }
  return layout;
}

void TCustomFieldsProperties::ReadFromStream(rt::TStream& stream, int version, TEmptiedValuesTally* tally) {
  CustomInfo1 = stream.ReadString();
  CustomInfo2 = stream.ReadString();
  const std::int32_t count = stream.ReadInt32();
  std::vector<std::string> tags;
  // A tag listed already, or earlier in this block (in any case), reads its
  // record over that definition, as AddField would give it.
  rt::TSortedListBatch<TCustomFieldProperties> added(*this);
  for (std::int32_t i = 0; i < count; ++i) {
    tags.push_back(stream.ReadString());
    const std::string& tag = tags.back();
    TCustomFieldProperties* definition = added.Find(tag);
    if (definition == nullptr) definition = added.Add(tag, NewDefinition(tag));
    definition->ReadFromStream(stream, version, tally);
  }
  // Stored after the loop, so a read that throws leaves the earlier tag order in force.
  StreamTags = std::move(tags);
  HasStreamTags = true;
}

void TCustomFieldsProperties::WriteToStream(rt::TStream& stream, int version) const {
  stream.WriteString(CustomInfo1);
  stream.WriteString(CustomInfo2);
  stream.WriteInt32(Count());
  for (int i = 0; i < Count(); ++i) {
    stream.WriteString(Keys(i));
    Objects(i)->WriteToStream(stream, version);
  }
}

// Remembers the answer for the last store asked about, null included, so that loading many movies
// from one store registers the layout once. A null result means that values cannot stay in the
// file: the store has no file data, there are no targets, or Add declined.
const TValueViewLayout* TValueLayout::ViewsIn(const TMovieStore& store, TCustomFieldsProperties& definitions) const {
  if (ViewStore == &store) return Views;
  ViewStore = &store;
  Views = nullptr;
  if (store.FileData() == nullptr || Targets.empty()) return Views;
  std::vector<int> places;
  std::vector<FieldType> types;
  for (const TValueTarget& target : Targets) {
    places.push_back(target.Place);
    types.push_back(target.Definition->FieldType);
  }
  Views = definitions.ValueViews.Add(store.FileData(), store.FileSize(), places, types);
  return Views;
}

namespace {

// A packed block starts with the number of places and the bytes of each end.
constexpr std::size_t PackedHeaderSize = 5;

// Serves mixed blocks as well, since both kinds start with the 32-bit number of places.
std::uint32_t PackedPlaces(const char* block) {
  return static_cast<std::uint32_t>(rt::DecodeInt32(reinterpret_cast<const std::uint8_t*>(block)));
}

std::size_t PackedEndBytes(const char* block) { return static_cast<std::uint8_t>(block[4]); }

// Offset just past the text of a place, counted from the start of the texts. It is put together
// byte by byte, lowest first, so neither alignment nor the machine's byte order matters.
std::size_t PackedEnd(const char* block, std::size_t place) {
  const std::size_t endBytes = PackedEndBytes(block);
  const char* end = block + PackedHeaderSize + place * endBytes;
  std::uint64_t value = 0;
  for (std::size_t b = 0; b < endBytes; ++b) value |= std::uint64_t{static_cast<std::uint8_t>(end[b])} << (8 * b);
  return static_cast<std::size_t>(value);
}

// A text runs from the end of the place before it to its own end. For "ab", "" and "cde" the ends
// are 2, 2 and 5, so place 2 covers bytes 2 to 5 and place 1 is empty. A place past the block is
// empty too, because Keep drops trailing empty ones.
std::string_view PackedValue(const char* block, std::size_t place) {
  const std::uint32_t places = PackedPlaces(block);
  if (place >= places) return {};
  const std::size_t begin = place == 0 ? 0 : PackedEnd(block, place - 1);
  const char* texts = block + PackedHeaderSize + std::size_t{places} * PackedEndBytes(block);
  return {texts + begin, PackedEnd(block, place) - begin};
}

}  // namespace

namespace {

// A mixed block: the number of places (4 bytes), 4 unused, then by place
// the address of the value's item (its 32-bit length, then its bytes) or
// null where none is held.
constexpr std::size_t MixedHeaderSize = 8;

// Copied out with memcpy, so the address slot need not be aligned. The caller keeps the place
// below the block's count.
const std::uint8_t* MixedItem(const char* block, std::size_t place) {
  const std::uint8_t* item;
  std::memcpy(&item, block + MixedHeaderSize + place * sizeof item, sizeof item);
  return item;
}

std::string_view ItemText(const std::uint8_t* item) {
  if (item == nullptr) return {};
  return {reinterpret_cast<const char*>(item + 4), static_cast<std::size_t>(rt::DecodeInt32(item))};
}

// Items are written with a 32-bit length.
bool FitsAnItem(std::string_view text) { return text.size() <= std::numeric_limits<std::int32_t>::max(); }

}  // namespace

const std::uint8_t* TCustomFields::Viewed() const {
  if ((Values & ViewMark) == 0) return nullptr;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the marks are the address's top bits
  return reinterpret_cast<const std::uint8_t*>(Values & ~ViewMark);
}

const char* TCustomFields::Mixed() const {
  if ((Values & MixedMark) == 0) return nullptr;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the marks are the address's top bits
  return reinterpret_cast<const char*>(Values & ~MixedMark);
}

// Gives null for a marked address and also when Values is zero, so ForEachPlace visits nothing
// when there are no values.
const char* TCustomFields::Packed() const {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a packed block carries no mark
  return (Values & (ViewMark | MixedMark)) != 0 ? nullptr : reinterpret_cast<const char*>(Values);
}

// The view points into the block that holds the value and copies nothing. A negative place, or one
// past the block, counts as no value.
std::string_view TCustomFields::At(int place) const {
  if (place < 0 || Values == 0) return {};
  const auto index = static_cast<std::size_t>(place);
  if (const std::uint8_t* block = Viewed()) return Properties->ValueViews.Of(block).Value(block, place);
  if (const char* mixed = Mixed()) return index < PackedPlaces(mixed) ? ItemText(MixedItem(mixed, index)) : "";
  return PackedValue(Packed(), index);
}

// Calls visit with the place, the item and the text. In a viewed block the length sits in the 4
// bytes before the text, so the item starts there. Packed texts have no length in front of them
// and are passed with a null item, which is why Items is of use only for viewed and mixed values.
template <typename TVisit>
void TCustomFields::ForEachPlace(TVisit visit) const {
  if (const std::uint8_t* block = Viewed()) {
    Properties->ValueViews.Of(block).ForEach(block, [&](int place, std::string_view text) {
      visit(static_cast<std::size_t>(place),
            text.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(text.data()) - 4, text);
    });
  } else if (const char* mixed = Mixed()) {
    for (std::size_t place = 0; place < PackedPlaces(mixed); ++place) {
      const std::uint8_t* item = MixedItem(mixed, place);
      visit(place, item, ItemText(item));
    }
  } else if (const char* packed = Packed()) {
    for (std::size_t place = 0; place < PackedPlaces(packed); ++place)
      visit(place, nullptr, PackedValue(packed, place));
  }
}

// Packs the texts into a new block: header, ends, then texts back to back. For "ab", "", "cde", ""
// the last place is dropped, leaving 3 places and 5 bytes of text, so the block takes 5 + 3 * 4 +
// 5 = 22 bytes.
template <typename TText>
void TCustomFields::Keep(const std::vector<TText>& byPlace) {
  std::size_t places = byPlace.size();
  while (places > 0 && std::string_view(byPlace[places - 1]).empty()) --places;
  if (places == 0) {
    Values = 0;
    return;
  }
  std::size_t total = 0;
  for (std::size_t i = 0; i < places; ++i) total += std::string_view(byPlace[i]).size();
  // Ends take 8 bytes once the texts together pass what 32 bits can count. The width is stored in
  // the block, so readers need not work it out.
  const std::uint8_t endBytes = total > std::numeric_limits<std::uint32_t>::max() ? 8 : 4;
  char* block = Properties->ValueTexts.Allocate(PackedHeaderSize + places * endBytes + total);
  rt::EncodeInt32(static_cast<std::int32_t>(places), reinterpret_cast<std::uint8_t*>(block));
  block[4] = static_cast<char>(endBytes);
  char* ends = block + PackedHeaderSize;
  char* text = ends + places * endBytes;
  std::size_t end = 0;
  for (std::size_t i = 0; i < places; ++i) {
    const std::string_view value(byPlace[i]);
    if (!value.empty()) std::memcpy(text + end, value.data(), value.size());
    end += value.size();
    for (std::size_t b = 0; b < endBytes; ++b)
      ends[i * endBytes + b] = static_cast<char>(std::uint64_t{end} >> (8 * b));
  }
  // Set last: the texts passed in may be views into the block that Values still names, and an
  // allocation that throws leaves the old values in place.
  Values = reinterpret_cast<std::uintptr_t>(block);
}

// Copies the text with its length in front, the same form as a string in the file, so ItemText
// reads both alike. The length must fit 32 bits, which SetValue checks with FitsAnItem.
const std::uint8_t* TCustomFields::KeepItem(std::string_view text) {
  auto* item = reinterpret_cast<std::uint8_t*>(Properties->ValueTexts.Allocate(4 + text.size()));
  rt::EncodeInt32(static_cast<std::int32_t>(text.size()), item);
  std::memcpy(item + 4, text.data(), text.size());
  return item;
}

// Stores addresses and not texts, so every item has to outlive the block. With 8-byte pointers, 3
// places take 8 + 3 * 8 = 32 bytes whatever the length of the texts.
void TCustomFields::KeepItems(const std::vector<const std::uint8_t*>& byPlace) {
  std::size_t places = byPlace.size();
  while (places > 0 && byPlace[places - 1] == nullptr) --places;
  if (places == 0) {
    Values = 0;
    return;
  }
  char* block = Properties->ValueTexts.Allocate(MixedHeaderSize + places * sizeof(const std::uint8_t*));
  rt::EncodeInt32(static_cast<std::int32_t>(places), reinterpret_cast<std::uint8_t*>(block));
  std::memcpy(block + MixedHeaderSize, byPlace.data(), places * sizeof(const std::uint8_t*));
  Values = reinterpret_cast<std::uintptr_t>(block) | MixedMark;
}

// The result ends at the last place visited, so callers check a place against its size. The views
// point into the present block.
std::vector<std::string_view> TCustomFields::Unpacked() const {
  std::vector<std::string_view> byPlace;
  ForEachPlace([&](std::size_t place, const std::uint8_t*, std::string_view text) {
    if (place >= byPlace.size()) byPlace.resize(place + 1);
    byPlace[place] = text;
  });
  return byPlace;
}

std::vector<const std::uint8_t*> TCustomFields::Items() const {
  std::vector<const std::uint8_t*> byPlace;
  ForEachPlace([&](std::size_t place, const std::uint8_t* item, std::string_view) {
    if (place >= byPlace.size()) byPlace.resize(place + 1);
    byPlace[place] = item;
  });
  return byPlace;
}

void TCustomFields::Clear() { Values = 0; }

// A tag without a definition gives an empty text. The stored text is normalised again by the type
// the definition has now, which may differ from the type it was stored under.
std::string TCustomFields::GetValue(const std::string& tag) const {
  const TCustomFieldProperties* definition = Properties->Find(tag);
  if (definition == nullptr) return "";
  return NormalizeFieldValue(std::string(StoredValue(tag)), definition->FieldType, false, true);
}

// Adds the definition when the tag has none, even if the value turns out empty. Clearing a place
// past the end changes nothing and returns early, without building a block.
void TCustomFields::SetValue(const std::string& tag, const std::string& value) {
  const TCustomFieldProperties* definition = Properties->AddField(tag);
  const std::string normalized = NormalizeFieldValue(value, definition->FieldType, false, true);
  const auto place = static_cast<std::size_t>(Properties->ValuePlaceFor(tag));
  // Values that are items where they lie (in the file, or copied one by
  // one) stay there, and only the value set is copied. An old block stays
  // where it is; the values keep pointing into it until repacked.
  if ((Viewed() != nullptr || Mixed() != nullptr) && FitsAnItem(normalized)) {
    std::vector<const std::uint8_t*> items = Items();
    if (normalized.empty() && place >= items.size()) return;
    if (place >= items.size()) items.resize(place + 1);
    items[place] = normalized.empty() ? nullptr : KeepItem(normalized);
    KeepItems(items);
    return;
  }
  // Reached for packed values, for none at all, and for a text too long to be an item. Everything
  // is repacked, and normalized stays alive until Keep has copied it.
  std::vector<std::string_view> byPlace = Unpacked();
  if (normalized.empty() && place >= byPlace.size()) return;
  if (place >= byPlace.size()) byPlace.resize(place + 1);
  byPlace[place] = normalized;
  Keep(byPlace);
}

// False when nothing was held. At gives text only for a place that is not negative, so the
// conversion to an unsigned index below is sound.
bool TCustomFields::RemoveValue(const std::string& tag) {
  const int place = Properties->ValuePlaceOf(tag);
  if (At(place).empty()) return false;
  const auto index = static_cast<std::size_t>(place);
  if (Viewed() != nullptr || Mixed() != nullptr) {
    std::vector<const std::uint8_t*> items = Items();
    items[index] = nullptr;
    KeepItems(items);
    return true;
  }
  std::vector<std::string_view> byPlace = Unpacked();
  byPlace[index] = {};
  Keep(byPlace);
  return true;
}

int TCustomFields::Count() const {
  int held = 0;
  ForEachPlace([&](std::size_t, const std::uint8_t*, std::string_view text) { held += text.empty() ? 0 : 1; });
  return held;
}

std::string_view TCustomFields::StoredValue(const std::string& tag) const { return At(Properties->ValuePlaceOf(tag)); }

// Follows the order of the definitions and leaves out values whose tag is no longer listed, though
// their places may still hold text.
std::vector<std::string> TCustomFields::Tags() const {
  std::vector<std::string> tags;
  for (int i = 0; i < Properties->Count(); ++i) {
    if (!StoredValue(Properties->Keys(i)).empty()) tags.push_back(Properties->Keys(i));
  }
  return tags;
}

namespace {

// Where the next item of `source` lies in memory; null for a source that
// does not keep its bytes where they are.
template <typename TSource>
const std::uint8_t* NextItem(TSource& source) {
  // A block reader's address can be kept only when it holds all of its bytes; otherwise the values
  // have to be copied.
  if constexpr (std::is_same_v<TSource, rt::TBlockReader>) {
    return source.HoldsAll() ? source.Here() : nullptr;
  } else if constexpr (std::is_same_v<TSource, TRecordSpanReader>) {
    return source.Here();
  } else {
    return nullptr;
  }
}

// A value's text as `source` reads it: a view of the bytes of a reader
// that holds them, else read into `scratch`.
template <typename TSource>
std::string_view ReadValueText(TSource& source, std::string& scratch) {
  if constexpr (std::is_same_v<TSource, rt::TBlockReader>) {
    if (source.HoldsAll()) {
      const std::uint8_t* item = source.ReadStringItem();
      if (item == nullptr) return {};
      return {reinterpret_cast<const char*>(item + 4), static_cast<std::size_t>(rt::DecodeInt32(item))};
    }
  } else if constexpr (std::is_same_v<TSource, TRecordSpanReader>) {
    return source.ReadStringView();
  }
  // This view lasts only until the next read into scratch, so GatherValue moves the string away
  // before then.
  scratch = source.ReadString();
  return scratch;
}

// Whether the values of the list's definitions, written, give the block
// of `views` again: the same places in the same order, each normalised as
// when it was read.
bool WritesAsRead(const TCustomFieldsProperties& definitions, const TValueViewLayout& views) {
  // Values that have no definition now, or definitions added since the read, would change the
  // written block.
  if (static_cast<std::size_t>(definitions.Count()) != views.PlaceOfValue.size()) return false;
  bool normalizes = false;
  for (int i = 0; i < definitions.Count(); ++i) {
    const TCustomFieldProperties& definition = *definitions.Objects(i);
    const auto index = static_cast<std::size_t>(i);
    if (definition.ValuePlace != views.PlaceOfValue[index]) return false;
    // A type that keeps its text writes the file's bytes whatever the type was at reading. Any
    // other type has to be the one the value was read with.
    if (NormalizationKeepsText(definition.FieldType)) continue;
    if (definition.FieldType != views.TypeOfValue[index]) return false;
    normalizes = true;
  }
  // Normalised text can depend on the format settings, so they are compared once some definition
  // normalises.
  return !normalizes || rt::FormatSettings() == views.Settings;
}

// Gathers the non-empty value `text` read for `target` as SetValue keeps
// it; false when what is kept differs from `text`.
bool GatherValue(const TValueTarget& target, std::string_view text, std::string& scratch, const TValueLayout& layout,
                 TEmptiedValuesTally* tally) {
  const auto place = static_cast<std::size_t>(target.Place);
  std::string_view& gathered = layout.Gathered[place];
  std::string& held = layout.Held[place];
  const FieldType type = target.Definition->FieldType;
  if (NormalizationKeepsText(type) || KnownNormalized(text, type)) {
    // Equal addresses mean that the text was read into scratch. The string moves to Held and the
    // view is taken from there, since moving a short string can change where its bytes lie.
    // Otherwise the text lies in the reader's own memory and its item can be used as it is.
    if (text.data() == scratch.data()) {
      held = std::move(scratch);
      scratch.clear();
      gathered = held;
    } else {
      gathered = text;
      layout.Items[place] = reinterpret_cast<const std::uint8_t*>(text.data()) - 4;
    }
    return true;
  }
  const std::string original(text);
  std::string normalized = NormalizeFieldValue(original, type, false, true);
  if (tally != nullptr) tally->MovieValue(*target.Definition, original, normalized);
  const bool same = normalized == original;
  // A value that normalises to nothing leaves the place as it was, so it does not erase what an
  // earlier copy of the tag gave.
  if (!normalized.empty()) {
    held = std::move(normalized);
    gathered = held;
  }
  return same;
}

// Whether a value read in place is kept as its file has it: no negative
// length, nothing normalisation changes.
bool ReadsAsKept(const std::uint8_t* item, std::string_view text, FieldType type) {
  if (text.empty()) return rt::DecodeInt32(item) >= 0;
  return NormalizationKeepsText(type) || KnownNormalized(text, type);
}

// Clears the views and items left by the movie before. Held keeps its old strings, which do no
// harm because a text counts only when Gathered points at it.
void StartGathering(const TValueLayout& layout, std::size_t places) {
  layout.Gathered.assign(places, {});
  layout.Held.resize(places);
  layout.Items.assign(places, nullptr);
}

// The first `count` values of `block`, each of which ReadsAsKept, gathered
// as GatherValue would have.
void GatherInPlace(const std::uint8_t* block, std::size_t count, const TValueLayout& layout) {
  // Zero lengths are skipped, so an empty later copy of a tag does not erase an earlier one. No
  // length here is negative, since ReadsAsKept refuses those.
  for (std::size_t i = 0; i < count; ++i) {
    const auto length = static_cast<std::size_t>(rt::DecodeInt32(block));
    if (length > 0) {
      const auto place = static_cast<std::size_t>(layout.Targets[i].Place);
      layout.Gathered[place] = {reinterpret_cast<const char*>(block + 4), length};
      layout.Items[place] = block;
    }
    // The next item follows directly: one with 3 bytes of text takes 7.
    block += 4 + length;
  }
}

}  // namespace

// Reads one value for each target and replaces all values held before. The result is a view of the
// file when nothing needs changing, a packed copy when the bytes cannot be relied on to stay, and
// otherwise whatever KeepGathered finds smaller.
template <typename TSource>
void TCustomFields::ReadValues(TSource& source, const TValueLayout& layout, TEmptiedValuesTally* tally,
                               const TMovieStore* store) {
  // Counted after the layout was built, since building it can assign new places; each target's
  // place is then below this number.
  const auto places = static_cast<std::size_t>(Properties->ValuePlaceCount());
  std::string scratch;
  const std::uint8_t* block = store != nullptr ? NextItem(source) : nullptr;
  const TValueViewLayout* views = block != nullptr ? layout.ViewsIn(*store, *Properties) : nullptr;
  // The values stay a view of their block while each reads as it is kept;
  // until one does not, nothing needs gathering.
  bool asRead = views != nullptr;
  bool gathering = !asRead;
  if (gathering) StartGathering(layout, places);
  // As SetValue for each value, except that a value that holds nothing is
  // skipped: the values start empty, so it could only erase what an earlier
  // copy of its tag (differing only in case) held, and that must stay.
  for (std::size_t i = 0; i < layout.Targets.size(); ++i) {
    const TValueTarget& target = layout.Targets[i];
    const std::uint8_t* item = asRead ? NextItem(source) : nullptr;
    const std::string_view text = ReadValueText(source, scratch);
    if (!gathering) {
      if (ReadsAsKept(item, text, target.Definition->FieldType)) continue;
      // The values before this one were passed over without being recorded, so they are gathered
      // now from the start of the block.
      StartGathering(layout, places);
      GatherInPlace(block, i, layout);
      gathering = true;
    }
    if (text.empty()) {
      // A negative length reads as empty but is written as 0.
      if (item != nullptr && rt::DecodeInt32(item) < 0) asRead = false;
      continue;
    }
    if (!GatherValue(target, text, scratch, layout, tally)) asRead = false;
  }
  // Addresses are kept only for a block that lies wholly in the store's file; bytes held elsewhere
  // are copied. When views is null, block may be null too, but gathering then began at the start
  // and the block is not touched.
  if (views == nullptr || !store->InFile(block, static_cast<std::size_t>(NextItem(source) - block))) {
    if (!gathering) {
      StartGathering(layout, places);
      GatherInPlace(block, layout.Targets.size(), layout);
    }
    Keep(layout.Gathered);
    return;
  }
  // Gathering may have begun and the view still be right: a value not known to be normalised can
  // prove unchanged once it is normalised.
  if (asRead) {
    Values = reinterpret_cast<std::uintptr_t>(block) | ViewMark;
    return;
  }
  KeepGathered(layout);
}

void TCustomFields::KeepGathered(const TValueLayout& layout) {
  // Only what the load changed is copied, unless copying everything
  // packed takes less.
  std::size_t packedSize = PackedHeaderSize, mixedSize = MixedHeaderSize;
  // Take 8-byte pointers, one 100-byte text in the file and one changed text of 10 bytes. Packed
  // needs 5 + 104 + 14 = 123 bytes and mixed 8 + 8 + 8 + 14 = 38, so the table of items wins. With
  // two texts of 3 bytes it is 19 against 31, and packing wins.
  for (std::size_t place = 0; place < layout.Items.size(); ++place) {
    const std::string_view text = layout.Gathered[place];
    packedSize += 4 + text.size();
    mixedSize += sizeof(const std::uint8_t*) + (layout.Items[place] == nullptr && !text.empty() ? 4 + text.size() : 0);
  }
  if (packedSize <= mixedSize) {
    Keep(layout.Gathered);
    return;
  }
  // A place that has text but no item gets a copy; the others go on pointing into the file.
  for (std::size_t place = 0; place < layout.Items.size(); ++place) {
    const std::string_view text = layout.Gathered[place];
    if (layout.Items[place] == nullptr && !text.empty()) layout.Items[place] = KeepItem(text);
  }
  KeepItems(layout.Items);
}

// The template's body is in this source file, so each kind of source needs an instantiation here;
// a new kind needs its own.
template void TCustomFields::ReadValues<rt::TStream>(rt::TStream&, const TValueLayout&, TEmptiedValuesTally*,
                                                     const TMovieStore*);
template void TCustomFields::ReadValues<rt::TBlockReader>(rt::TBlockReader&, const TValueLayout&, TEmptiedValuesTally*,
                                                          const TMovieStore*);
template void TCustomFields::ReadValues<TRecordSpanReader>(TRecordSpanReader&, const TValueLayout&,
                                                           TEmptiedValuesTally*, const TMovieStore*);

// A plain stream offers no address for its items, so values read this way always end up packed.
void TCustomFields::ReadFromStream(rt::TStream& stream, TEmptiedValuesTally* tally) {
  ReadValues(stream, Properties->ValueLayout(), tally);
}

void TCustomFields::WriteToStream(rt::TStream& stream) const {
  rt::TRecordBuilder block;
  PutValues(block);
  block.WriteTo(stream);
}

// Writes one string per definition in list order, an empty one where nothing is held. This order
// has to match the one in which the definitions are written, because a reader pairs values with
// tags by position alone.
void TCustomFields::PutValues(rt::TRecordBuilder& block) const {
  const std::vector<std::string_view> byPlace = Unpacked();
  for (int i = 0; i < Properties->Count(); ++i) {
    const TCustomFieldProperties* definition = Properties->Objects(i);
    const auto place = static_cast<std::size_t>(definition->ValuePlace);
    const std::string_view stored = place < byPlace.size() ? byPlace[place] : std::string_view();
    if (NormalizationKeepsText(definition->FieldType)) {
      block.PutString(stored);
    } else {
      block.PutString(NormalizeFieldValue(std::string(stored), definition->FieldType, false, true));
    }
  }
}

// Size of the block at the given address when it can be copied as it stands instead of being built
// by PutValues; no value when it has to be rebuilt.
std::optional<std::size_t> TCustomFields::UnchangedBlockSize(const std::uint8_t* at) const {
  // With no definitions the block has no bytes, so its size is 0. With some, each definition still
  // writes an empty string, and there is no block to copy that from.
  if (Values == 0) return Properties->Count() == 0 ? std::optional<std::size_t>(0) : std::nullopt;
  const std::uint8_t* block = Viewed();
  // Packed and mixed values give null from Viewed, so they do not match a block in the file and
  // are written anew.
  if (block != at) return std::nullopt;
  const TValueViewLayout& views = Properties->ValueViews.Of(block);
  if (!WritesAsRead(*Properties, views)) return std::nullopt;
  return views.BlockSize(block);
}

}  // namespace cat
