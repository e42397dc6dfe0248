#include "catalog/custom_fields.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "catalog/emptied_values_tally.h"
#include "catalog/record_span_reader.h"
#include "catalog/signatures.h"
#include "runtime/block_reader.h"
#include "runtime/caseless_text.h"
#include "runtime/little_endian.h"
#include "runtime/record_builder.h"
#include "runtime/sorted_list_batch.h"

namespace cat {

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
  if (OptionChar == '\0') OptionChar = ',';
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

TCustomFieldProperties* TCustomFieldsProperties::Find(const std::string& tag) const {
  const int index = IndexOf(tag);
  return index < 0 ? nullptr : Objects(index);
}

std::unique_ptr<TCustomFieldProperties> TCustomFieldsProperties::NewDefinition(const std::string& tag) {
  auto definition = std::make_unique<TCustomFieldProperties>(tag);
  definition->ValuePlace = ValuePlaceFor(tag);
  return definition;
}

TCustomFieldProperties* TCustomFieldsProperties::AddField(const std::string& tag) {
  const int index = Add(tag);
  if (Objects(index) == nullptr) TSortedObjectList::SetObject(index, NewDefinition(tag));
  return Objects(index);
}

void TCustomFieldsProperties::Clear() {
  TSortedObjectList::Clear();
  StreamTags.clear();
  HasStreamTags = false;
}

int TCustomFieldsProperties::ValuePlaceOf(const std::string& tag) const {
  const auto found = Places.find(rt::FoldedText(tag));
  return found == Places.end() ? -1 : found->second;
}

int TCustomFieldsProperties::ValuePlaceFor(const std::string& tag) {
  return Places.emplace(rt::FoldedText(tag), static_cast<int>(Places.size())).first->second;
}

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

std::size_t TCustomFields::EndOf(std::size_t place) const {
  std::uint64_t end = 0;
  for (std::size_t b = 0; b < EndBytes; ++b) {
    end |= std::uint64_t{static_cast<std::uint8_t>(Block[place * EndBytes + b])} << (8 * b);
  }
  return static_cast<std::size_t>(end);
}

std::string_view TCustomFields::At(int place) const {
  if (place < 0 || static_cast<std::uint32_t>(place) >= Places) return {};
  const auto index = static_cast<std::size_t>(place);
  const std::size_t begin = index == 0 ? 0 : EndOf(index - 1);
  return {Block + std::size_t{Places} * EndBytes + begin, EndOf(index) - begin};
}

template <typename TText>
void TCustomFields::Keep(const std::vector<TText>& byPlace) {
  std::size_t places = byPlace.size();
  while (places > 0 && std::string_view(byPlace[places - 1]).empty()) --places;
  std::size_t total = 0;
  for (std::size_t i = 0; i < places; ++i) total += std::string_view(byPlace[i]).size();
  const std::uint8_t endBytes = total > std::numeric_limits<std::uint32_t>::max() ? 8 : 4;
  char* block = Properties->ValueTexts.Allocate(places * endBytes + total);
  char* text = block + places * endBytes;
  std::size_t end = 0;
  for (std::size_t i = 0; i < places; ++i) {
    const std::string_view value(byPlace[i]);
    if (!value.empty()) std::memcpy(text + end, value.data(), value.size());
    end += value.size();
    for (std::size_t b = 0; b < endBytes; ++b)
      block[i * endBytes + b] = static_cast<char>(std::uint64_t{end} >> (8 * b));
  }
  Block = block;
  Places = static_cast<std::uint32_t>(places);
  EndBytes = endBytes;
}

std::vector<std::string_view> TCustomFields::Unpacked() const {
  std::vector<std::string_view> byPlace(Places);
  for (std::uint32_t place = 0; place < Places; ++place) byPlace[place] = At(static_cast<int>(place));
  return byPlace;
}

void TCustomFields::Clear() {
  Block = nullptr;
  Places = 0;
}

std::string TCustomFields::GetValue(const std::string& tag) const {
  const TCustomFieldProperties* definition = Properties->Find(tag);
  if (definition == nullptr) return "";
  return NormalizeFieldValue(std::string(StoredValue(tag)), definition->FieldType, false, true);
}

void TCustomFields::SetValue(const std::string& tag, const std::string& value) {
  const TCustomFieldProperties* definition = Properties->AddField(tag);
  const std::string normalized = NormalizeFieldValue(value, definition->FieldType, false, true);
  const auto place = static_cast<std::size_t>(Properties->ValuePlaceFor(tag));
  if (normalized.empty() && place >= Places) return;
  // The old block stays in the arena; the values keep pointing into it until repacked.
  std::vector<std::string_view> byPlace = Unpacked();
  if (place >= byPlace.size()) byPlace.resize(place + 1);
  byPlace[place] = normalized;
  Keep(byPlace);
}

bool TCustomFields::RemoveValue(const std::string& tag) {
  const int place = Properties->ValuePlaceOf(tag);
  if (At(place).empty()) return false;
  std::vector<std::string_view> byPlace = Unpacked();
  byPlace[static_cast<std::size_t>(place)] = {};
  Keep(byPlace);
  return true;
}

int TCustomFields::Count() const {
  int held = 0;
  for (std::uint32_t place = 0; place < Places; ++place) held += At(static_cast<int>(place)).empty() ? 0 : 1;
  return held;
}

std::string_view TCustomFields::StoredValue(const std::string& tag) const { return At(Properties->ValuePlaceOf(tag)); }

std::vector<std::string> TCustomFields::Tags() const {
  std::vector<std::string> tags;
  for (int i = 0; i < Properties->Count(); ++i) {
    if (!StoredValue(Properties->Keys(i)).empty()) tags.push_back(Properties->Keys(i));
  }
  return tags;
}

namespace {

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
  }
  scratch = source.ReadString();
  return scratch;
}

}  // namespace

template <typename TSource>
void TCustomFields::ReadValues(TSource& source, const TValueLayout& layout, TEmptiedValuesTally* tally) {
  std::vector<std::string_view>& byPlace = layout.Gathered;
  std::vector<std::string>& held = layout.Held;
  byPlace.assign(static_cast<std::size_t>(Properties->ValuePlaceCount()), {});
  held.resize(byPlace.size());
  std::string scratch;
  // As SetValue for each value, except that a value that holds nothing is
  // skipped: the values start empty, so it could only erase what an earlier
  // copy of its tag (differing only in case) held, and that must stay.
  for (const TValueTarget& target : layout.Targets) {
    const std::string_view text = ReadValueText(source, scratch);
    if (text.empty()) continue;
    const auto place = static_cast<std::size_t>(target.Place);
    const FieldType type = target.Definition->FieldType;
    if (NormalizationKeepsText(type)) {
      if (text.data() == scratch.data()) {
        held[place] = std::move(scratch);
        scratch.clear();
        byPlace[place] = held[place];
      } else {
        byPlace[place] = text;
      }
      continue;
    }
    const std::string original(text);
    std::string normalized = NormalizeFieldValue(original, type, false, true);
    if (tally != nullptr) tally->MovieValue(*target.Definition, original, normalized);
    if (!normalized.empty()) {
      held[place] = std::move(normalized);
      byPlace[place] = held[place];
    }
  }
  Keep(byPlace);
}

template void TCustomFields::ReadValues<rt::TStream>(rt::TStream&, const TValueLayout&, TEmptiedValuesTally*);
template void TCustomFields::ReadValues<rt::TBlockReader>(rt::TBlockReader&, const TValueLayout&, TEmptiedValuesTally*);
template void TCustomFields::ReadValues<TRecordSpanReader>(TRecordSpanReader&, const TValueLayout&,
                                                           TEmptiedValuesTally*);

void TCustomFields::ReadFromStream(rt::TStream& stream, TEmptiedValuesTally* tally) {
  ReadValues(stream, Properties->ValueLayout(), tally);
}

void TCustomFields::WriteToStream(rt::TStream& stream) const {
  rt::TRecordBuilder block;
  PutValues(block);
  block.WriteTo(stream);
}

template <typename TPut>
bool TCustomFields::ForEachWrittenValue(TPut put) const {
  for (int i = 0; i < Properties->Count(); ++i) {
    const TCustomFieldProperties* definition = Properties->Objects(i);
    const std::string_view stored = At(definition->ValuePlace);
    const bool more = NormalizationKeepsText(definition->FieldType)
                          ? put(stored)
                          : put(NormalizeFieldValue(std::string(stored), definition->FieldType, false, true));
    if (!more) return false;
  }
  return true;
}

void TCustomFields::PutValues(rt::TRecordBuilder& block) const {
  ForEachWrittenValue([&](std::string_view value) {
    block.PutString(value);
    return true;
  });
}

std::optional<std::size_t> TCustomFields::SameValuesBytes(const std::uint8_t* at, const std::uint8_t* end) const {
  const std::uint8_t* next = at;
  const bool same = ForEachWrittenValue([&](std::string_view value) {
    // PutString's items: a 32-bit length, then the bytes.
    if (static_cast<std::size_t>(end - next) < 4 || static_cast<std::size_t>(end - next) - 4 < value.size()) {
      return false;
    }
    if (rt::DecodeInt32(next) != static_cast<std::int64_t>(value.size())) return false;
    if (!value.empty() && std::memcmp(next + 4, value.data(), value.size()) != 0) return false;
    next += 4 + value.size();
    return true;
  });
  if (!same) return std::nullopt;
  return static_cast<std::size_t>(next - at);
}

}  // namespace cat
