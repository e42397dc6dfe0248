#pragma once
// Custom field definitions (one list per catalog) and values (per movie,
// indexed by the definitions' value places: a view of the file's values
// block, or one packed block), and their two blocks of the catalog file.
// The types a definition names and the normalisation of its values are in
// field_types.h; the standard fields every movie has, in fields.h.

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
#include "catalog/value_views.h"
#include "runtime/record_builder.h"
#include "runtime/sorted_list.h"
#include "runtime/streams.h"
#include "runtime/text_arena.h"

namespace cat {

class TEmptiedValuesTally;
class TMovieStore;
class TCustomFieldsProperties;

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
  // By place: the items of the texts gathered as the reader's bytes have them.
  mutable std::vector<const std::uint8_t*> Items;

  // The layout of the values blocks in the file bytes of `store`, made
  // the first time it is asked for; null when they cannot be viewed.
  const TValueViewLayout* ViewsIn(const TMovieStore& store, TCustomFieldsProperties& definitions) const;

private:
  mutable const TMovieStore* ViewStore = nullptr;
  mutable const TValueViewLayout* Views = nullptr;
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
  // How the values blocks that movies view in their files are laid out.
  TValueViews ValueViews;

  // Definitions come only from AddField and ReadFromStream, which give
  // each its value place.
  void SetObject(int index, std::unique_ptr<TCustomFieldProperties> object) = delete;

private:
  std::unique_ptr<TCustomFieldProperties> NewDefinition(const std::string& tag);

  std::unordered_map<std::string, int> Places;  // by tag with 'A'-'Z' folded
};

// One movie's values, by value place: a view of the values block of its
// file where the load kept every value as the file has it; the values the
// file has where they are and the others copied, where it kept only some
// or they were set since; else their texts packed in the definitions'
// ValueTexts. Holds a value only for a tag
// whose normalised value is non-empty. Refers to, does not own, the
// definitions.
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
  // rt::TStream, rt::TBlockReader or TRecordSpanReader. Values read from
  // the file bytes of `store` that the load keeps as they are stay there.
  template <typename TSource>
  void ReadValues(TSource& source, const TValueLayout& layout, TEmptiedValuesTally* tally,
                  const TMovieStore* store = nullptr);
  void WriteToStream(rt::TStream& stream) const;
  // The same block put after what `block` holds.
  void PutValues(rt::TRecordBuilder& block) const;
  // The size of the values block at `at` when the values are still its
  // view and writing them would give its bytes again; none otherwise.
  std::optional<std::size_t> UnchangedBlockSize(const std::uint8_t* at) const;

  TCustomFieldsProperties* Properties;

private:
  // Mark a view of a values block in a file and a mixed block, above
  // every address a process is given.
  static constexpr std::uintptr_t ViewMark = std::uintptr_t{1} << 63;
  static constexpr std::uintptr_t MixedMark = std::uintptr_t{1} << 62;
  static_assert(sizeof(std::uintptr_t) == 8, "the marks need 64-bit addresses");

  std::string_view At(int place) const;
  // The values block viewed, the mixed block, the packed block; null
  // when the values are not so held.
  const std::uint8_t* Viewed() const;
  const char* Mixed() const;
  const char* Packed() const;
  // `visit(place, item, text)` for each place held, `item` null for a
  // packed text.
  template <typename TVisit>
  void ForEachPlace(TVisit visit) const;
  // Packs `byPlace` into one block of the definitions' ValueTexts.
  template <typename TText>
  void Keep(const std::vector<TText>& byPlace);
  // A copy of `text` as an item in ValueTexts.
  const std::uint8_t* KeepItem(std::string_view text);
  // A mixed block of `byPlace` in ValueTexts.
  void KeepItems(const std::vector<const std::uint8_t*>& byPlace);
  // The values gathered in `layout` by a load that changed some of a
  // viewed block's: mixed or packed, whichever is smaller.
  void KeepGathered(const TValueLayout& layout);
  std::vector<std::string_view> Unpacked() const;
  // By place, the items of viewed or mixed values.
  std::vector<const std::uint8_t*> Items() const;

  // Null for no values; else the address of the values block in the file
  // with ViewMark; or with MixedMark that of a mixed block in ValueTexts,
  // whose values are items in the file or copied there one by one; or that
  // of a packed block in ValueTexts: the number of places (4 bytes) and the
  // bytes each end takes (1: 4, or 8 only when the texts pass 4 GiB), where
  // each place's text ends (little-endian), then every text one after the
  // other. Places past the last value held are left out.
  std::uintptr_t Values = 0;
};

}  // namespace cat
