#pragma once
// The items of a movie record, once: in file order, each with its type, the
// first format version that has it, the field index and name it is reached
// by, and the rule its text follows. Reading and writing a record, text
// access by field index and the field names all walk this table.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalog/fields.h"
#include "catalog/record_fields.h"
#include "catalog/signatures.h"

namespace cat {

enum class TItemType : std::uint8_t {
  Integer,       // 32 bits
  Flag,          // one byte
  Text,          // 32-bit length, then the bytes
  Picture,       // 32-bit size, then as many bytes of a stored picture
  CustomValues,  // one text per definition of the catalog
  None,          // a field with no item of its own
};

// How a field's text reads and sets its member, and what a read does with
// the number in the file.
enum class TFieldRule : std::uint8_t {
  Plain,     // a text as it is; a number in which -1 is none
  Number,    // every value shown; none sets 0
  Checked,   // "True" or "False"
  Date,      // a day number shown as a date, none at 0 or below
  Rating,    // tenths, -1 none; whole points in the file before 3.5
  ColorTag,  // reduced by the truncating remainder of ColorTagCount
  Special,   // no member (FormattedTitle): empty, and set ignores the text
};

struct TRecordItem {
  std::string_view Name;
  TItemType Type;
  CatalogVersion FirstVersion;
  int FieldIndex;  // -1 for items reached by no field index
  TFieldRule Rule = TFieldRule::Plain;
  std::int32_t TRecordFields::*Integer = nullptr;
  TFieldText TRecordFields::*Text = nullptr;
  std::uint8_t TRecordFields::*Byte = nullptr;
};

namespace record_items {
constexpr TRecordItem Int(std::string_view name, int index, std::int32_t TRecordFields::*member,
                          TFieldRule rule = TFieldRule::Plain, CatalogVersion first = 0) {
  return {name, TItemType::Integer, first, index, rule, member, nullptr, nullptr};
}
constexpr TRecordItem Text(std::string_view name, int index, TFieldText TRecordFields::*member,
                           CatalogVersion first = 0) {
  return {name, TItemType::Text, first, index, TFieldRule::Plain, nullptr, member, nullptr};
}
}  // namespace record_items

// FormattedTitle, a field without an item, stands after the record's items.
inline constexpr std::array<TRecordItem, 35> RecordItems = [] {
  using namespace record_items;
  using enum TFieldRule;
  return std::array<TRecordItem, 35>{{
      Int("Number", 0, &TRecordFields::Number, Number),
      Int("Date", 5, &TRecordFields::Date, Date),
      Int("Rating", 7, &TRecordFields::Rating, Rating),
      Int("Year", 15, &TRecordFields::Year),
      Int("Length", 16, &TRecordFields::Length),
      Int("VideoBitrate", 22, &TRecordFields::VideoBitrate),
      Int("AudioBitrate", 24, &TRecordFields::AudioBitrate),
      Int("Disks", 30, &TRecordFields::Disks),
      Int("ColorTag", 31, &TRecordFields::ColorTag, ColorTag, FirstVersionWithColorTag),
      {"Checked", TItemType::Flag, 0, 1, Checked, nullptr, nullptr, &TRecordFields::Checked},
      Text("MediaLabel", 2, &TRecordFields::MediaLabel),
      Text("MediaType", 3, &TRecordFields::MediaType, FirstVersionWithMediaType),
      Text("Source", 4, &TRecordFields::Source, FirstVersionWithMediaType),
      Text("Borrower", 6, &TRecordFields::Borrower),
      Text("OriginalTitle", 8, &TRecordFields::OriginalTitle),
      Text("TranslatedTitle", 9, &TRecordFields::TranslatedTitle),
      Text("Director", 11, &TRecordFields::Director),
      Text("Producer", 12, &TRecordFields::Producer),
      Text("Country", 13, &TRecordFields::Country),
      Text("Category", 14, &TRecordFields::Category),
      Text("Actors", 17, &TRecordFields::Actors),
      Text("URL", 18, &TRecordFields::URL),
      Text("Description", 19, &TRecordFields::Description),
      Text("Comments", 20, &TRecordFields::Comments),
      Text("VideoFormat", 21, &TRecordFields::VideoFormat),
      Text("AudioFormat", 23, &TRecordFields::AudioFormat),
      Text("Resolution", 25, &TRecordFields::Resolution),
      Text("Framerate", 26, &TRecordFields::Framerate),
      Text("Languages", 27, &TRecordFields::Languages),
      Text("Subtitles", 28, &TRecordFields::Subtitles),
      Text("Size", 29, &TRecordFields::Size),
      Text("Picture", -1, &TRecordFields::Picture),
      {"PictureData", TItemType::Picture, 0, -1},
      {"CustomFields", TItemType::CustomValues, FirstVersionWithCustomFields, -1},
      {"FormattedTitle", TItemType::None, 0, 10, Special},
  }};
}();

// Whether a record of `version` has the item.
inline constexpr bool InRecord(const TRecordItem& item, CatalogVersion version) {
  return item.Type != TItemType::None && version >= item.FirstVersion;
}

// Where in RecordItems each field index has its item.
inline constexpr std::array<std::size_t, FieldCount> ItemOfField = [] {
  std::array<std::size_t, FieldCount> of{};
  of.fill(RecordItems.size());
  for (std::size_t i = 0; i < RecordItems.size(); ++i) {
    if (RecordItems[i].FieldIndex >= 0) of[static_cast<std::size_t>(RecordItems[i].FieldIndex)] = i;
  }
  return of;
}();
static_assert(std::find(ItemOfField.begin(), ItemOfField.end(), RecordItems.size()) == ItemOfField.end(),
              "every field index has its item");

}  // namespace cat
