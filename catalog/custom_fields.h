#pragma once
// Custom field definitions (one list per catalog) and values (one list per
// movie), and their two blocks of the catalog file.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalog/field_types.h"
#include "runtime/sorted_list.h"
#include "runtime/streams.h"

namespace cat {

class TEmptiedValuesTally;

class TCustomFieldProperties {
public:
  explicit TCustomFieldProperties(const std::string& tag) : FieldTag(tag), FieldName(tag) {}

  std::string FieldTag;
  std::string FieldName;
  std::string ExtraText1;
  cat::FieldType FieldType = ftString;
  std::vector<std::string> ListValues;
  std::array<std::uint8_t, 4> ListOptions{};
  std::string DefaultValue;
  std::string ExtraText2;
  std::uint8_t OptionByte0 = 0;
  char OptionChar = ',';
  std::uint8_t OptionByte2 = 0;
  std::uint8_t OptionByte3 = 0;
  std::uint8_t OptionByte4 = 0;
  std::string ExtraText3;

  // The definition record (without the tag) for catalog version `version`;
  // a default emptied by normalisation is told to `tally` when given.
  void ReadFromStream(rt::TStream& stream, int version, TEmptiedValuesTally* tally = nullptr);
  void WriteToStream(rt::TStream& stream, int version) const;
};

// The catalog's definitions, sorted by tag without regard to case.
class TCustomFieldsProperties : public rt::TSortedObjectList<TCustomFieldProperties> {
public:
  TCustomFieldProperties* Find(const std::string& tag) const;  // nullptr when absent
  // The definition with `tag`, added (fresh, ftString) when absent.
  TCustomFieldProperties* AddField(const std::string& tag);
  // Destroys every definition and forgets the file order of StreamTags.
  void Clear();

  // The definitions block. Reading does not empty the list first.
  void ReadFromStream(rt::TStream& stream, int version, TEmptiedValuesTally* tally = nullptr);
  void WriteToStream(rt::TStream& stream, int version) const;

  std::string CustomInfo1;
  std::string CustomInfo2;

  // The tags in the order the last definitions block read listed them:
  // movies of that file carry exactly this many values in this order.
  // HasStreamTags decides: without it (no block read since construction or
  // Clear) values are read in list order; with it an empty StreamTags means
  // a block without definitions, whose movies carry no values.
  std::vector<std::string> StreamTags;
  bool HasStreamTags = false;
};

class TString {
public:
  explicit TString(std::string value = "") : Value(std::move(value)) {}
  std::string Value;
};

// One movie's values. Holds an entry only for a defined tag whose
// normalised value is non-empty. Refers to, does not own, the definitions.
class TCustomFields : public rt::TSortedObjectList<TString> {
public:
  explicit TCustomFields(TCustomFieldsProperties* properties) : Properties(properties) {}

  std::string GetValue(const std::string& tag) const;
  void SetValue(const std::string& tag, const std::string& value);
  bool RemoveValue(const std::string& tag);

  // The values block: one string per definition; values emptied by
  // normalisation are told to `tally` when given.
  void ReadFromStream(rt::TStream& stream, TEmptiedValuesTally* tally = nullptr);
  void WriteToStream(rt::TStream& stream) const;

  TCustomFieldsProperties* Properties;
};

}  // namespace cat
