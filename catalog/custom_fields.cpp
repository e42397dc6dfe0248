#include "catalog/custom_fields.h"

#include <memory>

namespace cat {

namespace {

constexpr int FirstVersionWithExtras = 41;

}  // namespace

void TCustomFieldProperties::ReadFromStream(rt::TStream& stream, int version) {
  const bool extras = version >= FirstVersionWithExtras;
  FieldName = stream.ReadString();
  if (extras) ExtraText1 = stream.ReadString();
  FieldType = FieldTypeFromName(stream.ReadString());
  DefaultValue = NormalizeFieldValue(stream.ReadString(), FieldType, true, true);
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
  const bool extras = version >= FirstVersionWithExtras;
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

void TCustomFieldsProperties::ReadFromStream(rt::TStream& stream, int version) {
  CustomInfo1 = stream.ReadString();
  CustomInfo2 = stream.ReadString();
  const std::int32_t count = stream.ReadInt32();
  std::vector<std::string> tags;
  for (std::int32_t i = 0; i < count; ++i) {
    tags.push_back(stream.ReadString());
    AddField(tags.back())->ReadFromStream(stream, version);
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

void TCustomFields::ReadFromStream(rt::TStream& stream) {
  Clear();
  if (!Properties->HasStreamTags) {
    const int count = Properties->Count();
    for (int i = 0; i < count; ++i) {
      const std::string value = stream.ReadString();
      SetValue(Properties->Keys(i), value);
    }
    return;
  }
  // Values follow the file's own definition order, which differs from the list's when tags were merged or sorted differently.
  for (const std::string& tag : Properties->StreamTags) {
    const std::string value = stream.ReadString();
    // Tags that differ only in case share one definition: a later copy that
    // holds nothing must not erase what an earlier copy held.
    const TCustomFieldProperties* definition = Properties->Find(tag);
    const bool holdsNothing = definition != nullptr && NormalizeFieldValue(value, definition->FieldType, false, true).empty();
    if (holdsNothing && IndexOf(tag) >= 0) continue;
    SetValue(tag, value);
  }
}

void TCustomFields::WriteToStream(rt::TStream& stream) const {
  for (int i = 0; i < Properties->Count(); ++i) stream.WriteString(GetValue(Properties->Keys(i)));
}

}  // namespace cat
