#pragma once
// Custom field definitions (one list per catalog) and values (one packed
// block per movie, indexed by the definitions' value places), and their two
// blocks of the catalog file. The types a definition names and the
// normalisation of its values are in field_types.h; the standard fields
// every movie has, in fields.h.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/field_types.h"
#include "runtime/record_builder.h"
#include "runtime/sorted_list.h"
#include "runtime/streams.h"
#include "runtime/text_arena.h"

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
  // Where every movie keeps this field's value; given by the list.
  int ValuePlace = -1;

  // The definition record (without the tag) for catalog version `version`;
  // a default emptied by normalisation is told to `tally` when given.
  void ReadFromStream(rt::TStream& stream, int version, TEmptiedValuesTally* tally = nullptr);
  void WriteToStream(rt::TStream& stream, int version) const;
};

// Where one value of a movie's values block goes.
struct TValueTarget {
  const TCustomFieldProperties* Definition;
  int Place;
};

// Where the values of a movie's values block go, found once for a load,
// with room to gather one movie's values that is reused from movie to movie.
struct TValueLayout {
  std::vector<TValueTarget> Targets;
  mutable std::vector<std::string_view> Gathered;  // by place
  // By place: the texts gathered that are not views of a reader's bytes.
  mutable std::vector<std::string> Held;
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

  // The targets of a movie's values block, in the order its values come:
  // StreamTags when HasStreamTags, else the list's order. Adds a missing
  // definition as AddField does. Found once per load, used for every movie.
  TValueLayout ValueLayout();

  // Every tag (compared without regard to case) has one place in every
  // movie's values for as long as the list lives, Clear and Delete
  // included: a value set before a definition was dropped comes back when
  // the tag is defined again, as it did when values were kept by tag.
  int ValuePlaceOf(const std::string& tag) const;  // -1 when it never had one
  int ValuePlaceFor(const std::string& tag);       // made when new
  int ValuePlaceCount() const { return static_cast<int>(Places.size()); }

  // Where the movies bound to these definitions keep their values' texts,
  // freed with the definitions. A value replaced or removed leaves its old
  // text there until then.
  rt::TTextArena ValueTexts;

  // Definitions come only from AddField and ReadFromStream, which give
  // each its value place.
  void SetObject(int index, std::unique_ptr<TCustomFieldProperties> object) = delete;

private:
  std::unique_ptr<TCustomFieldProperties> NewDefinition(const std::string& tag);

  std::unordered_map<std::string, int> Places;  // by tag with 'A'-'Z' folded
};

// One movie's values, by value place, their texts kept by the definitions
// (ValueTexts). Holds a value only for a tag whose normalised value is
// non-empty. Refers to, does not own, the definitions.
class TCustomFields {
public:
  explicit TCustomFields(TCustomFieldsProperties* properties) : Properties(properties) {}

  std::string GetValue(const std::string& tag) const;
  void SetValue(const std::string& tag, const std::string& value);
  bool RemoveValue(const std::string& tag);
  void Clear();

  int Count() const;  // the values held
  // The text held for `tag` as it was stored (normalised when it was set or
  // read); empty when none is held. Valid until the values change.
  std::string_view StoredValue(const std::string& tag) const;
  // The tags of the values held, spelled and ordered as the definitions are.
  std::vector<std::string> Tags() const;

  // The values block: one string per definition; values emptied by
  // normalisation are told to `tally` when given.
  void ReadFromStream(rt::TStream& stream, TEmptiedValuesTally* tally = nullptr);
  // The same with the layout found once for a whole load; `TSource` is
  // rt::TStream, rt::TBlockReader or TRecordSpanReader.
  template <typename TSource>
  void ReadValues(TSource& source, const TValueLayout& layout, TEmptiedValuesTally* tally);
  void WriteToStream(rt::TStream& stream) const;
  // The same block put after what `block` holds.
  void PutValues(rt::TRecordBuilder& block) const;
  // How many of the bytes from `at` to `end` the values block, written,
  // would give as they are; none when it would give others.
  std::optional<std::size_t> SameValuesBytes(const std::uint8_t* at, const std::uint8_t* end) const;

  TCustomFieldsProperties* Properties;

private:
  std::string_view At(int place) const;
  std::size_t EndOf(std::size_t place) const;
  // Packs `byPlace` into one block of the definitions' ValueTexts.
  template <typename TText>
  void Keep(const std::vector<TText>& byPlace);
  std::vector<std::string_view> Unpacked() const;
  // Gives `put` each value as the values block writes it, in order, until
  // `put` returns false; whether it never did.
  template <typename TPut>
  bool ForEachWrittenValue(TPut put) const;

  // One block per movie in ValueTexts: where each place's text ends
  // (EndBytes bytes each, little-endian), then every text one after the
  // other. Places past the last value held are left out.
  const char* Block = nullptr;
  std::uint32_t Places = 0;
  std::uint8_t EndBytes = 4;  // 8 only when the texts pass 4 GiB
};

}  // namespace cat
