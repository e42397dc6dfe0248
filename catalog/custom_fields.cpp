#include "catalog/custom_fields.h"

#include <memory>

#include "catalog/emptied_values_tally.h"
#include "catalog/signatures.h"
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

TCustomFieldProperties* TCustomFieldsProperties::AddField(const std::string& tag) {
  const int index = Add(tag);
  if (Objects(index) == nullptr) SetObject(index, std::make_unique<TCustomFieldProperties>(tag));
  return Objects(index);
}

void TCustomFieldsProperties::Clear() {
  TSortedObjectList::Clear();
  StreamTags.clear();
  HasStreamTags = false;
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
    if (definition == nullptr) definition = added.Add(tag, std::make_unique<TCustomFieldProperties>(tag));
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

std::string TCustomFields::GetValue(const std::string& tag) const {
  const TCustomFieldProperties* definition = Properties->Find(tag);
  if (definition == nullptr) return "";
  const int index = IndexOf(tag);
  const std::string stored = index < 0 ? std::string() : Objects(index)->Value;
  return NormalizeFieldValue(stored, definition->FieldType, false, true);
}

void TCustomFields::SetValue(const std::string& tag, const std::string& value) {
  const TCustomFieldProperties* definition = Properties->AddField(tag);
  std::string normalized = NormalizeFieldValue(value, definition->FieldType, false, true);
  if (normalized.empty()) {
    RemoveValue(tag);
    return;
  }
  const int index = Add(tag);
  if (Objects(index) == nullptr) {
    SetObject(index, std::make_unique<TString>(std::move(normalized)));
  } else {
    Objects(index)->Value = std::move(normalized);
  }
}

bool TCustomFields::RemoveValue(const std::string& tag) {
  const int index = IndexOf(tag);
  if (index < 0) return false;
  Delete(index);
  return true;
}

void TCustomFields::ReadFromStream(rt::TStream& stream, TEmptiedValuesTally* tally) {
  Clear();
  rt::TSortedListBatch<TString> read(*this);
  // As SetValue for each value, except that a value that holds nothing is
  // skipped: the list starts empty, so it could only erase what an earlier
  // copy of its tag (differing only in case) held, and that must stay.
  const auto readValue = [&](const std::string& tag) {
    const std::string value = stream.ReadString();
    const TCustomFieldProperties* definition = Properties->AddField(tag);
    std::string normalized = NormalizeFieldValue(value, definition->FieldType, false, true);
    if (tally != nullptr) tally->MovieValue(*definition, value, normalized);
    if (normalized.empty()) return;
    // Stored under the definition's own spelling, as a saved file binds it.
    read.Add(definition->FieldTag, std::make_unique<TString>())->Value = std::move(normalized);
  };
  if (!Properties->HasStreamTags) {
    const int count = Properties->Count();
    for (int i = 0; i < count; ++i) readValue(Properties->Keys(i));
    return;
  }
  // Values follow the file's own definition order, which differs from the
  // list's when tags were merged or sorted differently.
  for (const std::string& tag : Properties->StreamTags) readValue(tag);
}

void TCustomFields::WriteToStream(rt::TStream& stream) const {
  for (int i = 0; i < Properties->Count(); ++i) stream.WriteString(GetValue(Properties->Keys(i)));
}

}  // namespace cat
