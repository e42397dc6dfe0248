/*
 * Checks how custom field definitions and the values of a movie are read, normalised, ordered and
 * written in the 4.0 and 4.1 layouts. Blocks are built byte by byte, read through a memory stream,
 * and compared with the members or with the bytes written back. Reading a definitions block also
 * records its tags in StreamTags and sets HasStreamTags; the values block that follows has no tags
 * of its own and is matched to them by position. Values point to their definitions, so the
 * definitions must outlive them. Large descending blocks are checked against a plain reading
 * record by record.
 */
#include "catalog/custom_fields.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "runtime/sorted_list_batch.h"
#include "runtime/streams.h"
#include "support/catalog_bytes.h"

namespace {

using namespace cat;
using testbytes::TBytes;

// A stream built from bytes stands at its start, so callers can read it without a rewind.
rt::TMemoryStream StreamOf(const TBytes& bytes) { return rt::TMemoryStream(bytes.Data); }

// Catches just EReadError: any other exception leaves the helper and fails the test as an
// unexpected one. The text is compared too, so a read error with another message does not pass.
void ExpectReadError(const std::function<void()>& read) {
  try {
    read();
    ADD_FAILURE() << "no failure";
  } catch (const rt::EReadError& error) {
    EXPECT_STREQ(error.what(), "Stream read error");
  }
}

// The stream is new and empty, so its bytes are exactly the block and can be compared as a whole.
std::vector<std::uint8_t> WrittenBlock(const TCustomFieldsProperties& definitions, int version) {
  rt::TMemoryStream out;
  definitions.WriteToStream(out, version);
  return out.Bytes;
}

// A 4.0 block: a list field and a boolean field, tags already in list order.
TBytes Block40(const char* seenTypeName = "FTBOOLEAN", const char* seenDefault = "yes") {
  // The list count and items follow the ftList record alone; the boolean record ends with
  // ExtraText3. The two parameters let a test ask for the same block with the spelling that
  // writing gives.
  return TBytes()
      .Str("info one")    // CustomInfo1
      .Str("info two")    // CustomInfo2
      .Int32(2)           // count
      .Str("Genre")       // tag
      .Str("Genre name")  // FieldName
      .Str("ftList")      // type name
      .Str("Drama")       // DefaultValue
      .Byte(7)            // OptionByte0
      .Byte(9)            // OptionByte4
      .Str("note")        // ExtraText3
      .Int32(2)           // list count
      .Str("Drama")
      .Str("Comedy")
      .Str("Seen")        // tag
      .Str("Seen it")     // FieldName
      .Str(seenTypeName)  // type name
      .Str(seenDefault)   // DefaultValue
      .Byte(1)            // OptionByte0
      .Byte(2)            // OptionByte4
      .Str("");           // ExtraText3
}

// A 4.1 block with one list field whose option group disagrees with the
// single bytes that follow it.
TBytes Block41() {
  // Against 4.0 each record gains ExtraText1, ExtraText2, the option group and separate bytes for
  // OptionByte2 and OptionByte3, and a list field ends with four ListOptions bytes. The group says
  // 10, 11, 12 and the single bytes 20, 21, 22, so a reader keeping the wrong copy is noticed.
  return TBytes()
      .Str("")            // CustomInfo1
      .Str("ci2")         // CustomInfo2
      .Int32(1)           // count
      .Str("Media")       // tag
      .Str("Media kind")  // FieldName
      .Str("first")       // ExtraText1
      .Str("ftlist")      // type name
      .Str("DVD")         // DefaultValue
      .Str("second")      // ExtraText2
      .Byte(3)            // OptionByte0
      .Byte(';')          // group: OptionChar
      .Byte(10)           //        OptionByte2
      .Byte(11)           //        OptionByte3
      .Byte(12)           //        OptionByte4
      .Byte(20)           // OptionByte2
      .Byte(21)           // OptionByte3
      .Byte(22)           // OptionByte4
      .Str("third")       // ExtraText3
      .Int32(3)           // list count
      .Str("DVD")
      .Str("VHS")
      .Str("DVD")  // duplicates are kept
      .Byte(1)
      .Byte(2)
      .Byte(3)
      .Byte(4);  // ListOptions
}

TEST(CustomFieldsPropertiesTest, Reads40BlockMemberByMember) {
  TCustomFieldsProperties definitions;
  rt::TMemoryStream stream = StreamOf(Block40());
  definitions.ReadFromStream(stream, 40);
  // The whole block must be used up; a member skipped or read twice would leave the position
  // elsewhere, or fail at the end of the data.
  EXPECT_EQ(stream.Position(), stream.Size());

  EXPECT_EQ(definitions.CustomInfo1, "info one");
  EXPECT_EQ(definitions.CustomInfo2, "info two");
  ASSERT_EQ(definitions.Count(), 2);

  // Lookup ignores case: the file spells this tag "Genre" and the next one "Seen".
  const TCustomFieldProperties* genre = definitions.Find("genre");
  ASSERT_NE(genre, nullptr);
  EXPECT_EQ(genre->FieldTag, "Genre");
  EXPECT_EQ(genre->FieldName, "Genre name");
  // A 4.0 record has no ExtraText1, ExtraText2, OptionChar, OptionByte2, OptionByte3 or
  // ListOptions, so these show the values of a new definition, with a comma as OptionChar.
  EXPECT_EQ(genre->ExtraText1, "");
  EXPECT_EQ(genre->FieldType, ftList);
  EXPECT_EQ(genre->DefaultValue, "Drama");
  EXPECT_EQ(genre->ExtraText2, "");
  EXPECT_EQ(genre->OptionByte0, 7);
  EXPECT_EQ(genre->OptionChar, ',');
  EXPECT_EQ(genre->OptionByte2, 0);
  EXPECT_EQ(genre->OptionByte3, 0);
  // The second option byte of a 4.0 record belongs to OptionByte4, not to the next number after
  // OptionByte0.
  EXPECT_EQ(genre->OptionByte4, 9);
  EXPECT_EQ(genre->ExtraText3, "note");
  EXPECT_EQ(genre->ListValues, (std::vector<std::string>{"Drama", "Comedy"}));
  EXPECT_EQ(genre->ListOptions, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));

  const TCustomFieldProperties* seen = definitions.Find("SEEN");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->FieldName, "Seen it");
  // The block spells the type "FTBOOLEAN" and the default "yes"; type names are matched without
  // regard to case, and a true boolean is held as "True".
  EXPECT_EQ(seen->FieldType, ftBoolean);
  EXPECT_EQ(seen->DefaultValue, "True");
  EXPECT_EQ(seen->OptionByte0, 1);
  EXPECT_EQ(seen->OptionByte4, 2);
  EXPECT_TRUE(seen->ListValues.empty());
}

TEST(CustomFieldsPropertiesTest, Reads41BlockWithTheOptionTwists) {
  TCustomFieldsProperties definitions;
  rt::TMemoryStream stream = StreamOf(Block41());
  definitions.ReadFromStream(stream, 41);
  EXPECT_EQ(stream.Position(), stream.Size());

  EXPECT_EQ(definitions.CustomInfo1, "");
  EXPECT_EQ(definitions.CustomInfo2, "ci2");
  ASSERT_EQ(definitions.Count(), 1);
  const TCustomFieldProperties* media = definitions.Find("Media");
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->FieldName, "Media kind");
  EXPECT_EQ(media->ExtraText1, "first");
  // The type is written "ftlist" in the block. Were it not recognised, the list count and items
  // would not be read and the position check above would fail.
  EXPECT_EQ(media->FieldType, ftList);
  EXPECT_EQ(media->DefaultValue, "DVD");
  EXPECT_EQ(media->ExtraText2, "second");
  EXPECT_EQ(media->OptionByte0, 3);
  EXPECT_EQ(media->OptionChar, ';');
  EXPECT_EQ(media->OptionByte2, 20);  // the single bytes overwrite the group's copies
  EXPECT_EQ(media->OptionByte3, 21);
  EXPECT_EQ(media->OptionByte4, 22);
  EXPECT_EQ(media->ExtraText3, "third");
  EXPECT_EQ(media->ListValues, (std::vector<std::string>{"DVD", "VHS", "DVD"}));
  EXPECT_EQ(media->ListOptions, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST(CustomFieldsPropertiesTest, VersionsAbove41ReadThe41Layout) {
  TCustomFieldsProperties definitions;
  rt::TMemoryStream stream = StreamOf(Block41());
  // Version 99 must take the 4.1 branch, so the layout is chosen by a range of versions and not by
  // equality with 41.
  definitions.ReadFromStream(stream, 99);
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(definitions.Find("Media")->ExtraText1, "first");
}

TEST(CustomFieldsPropertiesTest, ReadingOverADefinitionKeepsWhatTheVersionDoesNotCarry) {
  TCustomFieldsProperties definitions;
  // The tag is listed in capitals before the block brings "Genre", so the record is read over this
  // definition instead of making a second one.
  TCustomFieldProperties* genre = definitions.AddField("GENRE");
  genre->ExtraText1 = "kept 1";
  genre->ExtraText2 = "kept 2";
  genre->OptionChar = '|';
  genre->OptionByte2 = 5;
  genre->OptionByte3 = 6;
  genre->ListValues = {"Old"};
  genre->ListOptions = {9, 8, 7, 6};

  rt::TMemoryStream stream = StreamOf(Block40());
  definitions.ReadFromStream(stream, 40);

  // Reading changes the definition in place: the pointer taken before is still the one listed, and
  // its tag keeps the first spelling.
  ASSERT_EQ(definitions.Find("Genre"), genre);
  EXPECT_EQ(genre->FieldTag, "GENRE");
  EXPECT_EQ(genre->FieldName, "Genre name");
  EXPECT_EQ(genre->ExtraText1, "kept 1");
  EXPECT_EQ(genre->ExtraText2, "kept 2");
  EXPECT_EQ(genre->OptionChar, '|');
  EXPECT_EQ(genre->OptionByte2, 5);
  EXPECT_EQ(genre->OptionByte3, 6);
  // OptionByte4 is part of a 4.0 record and is overwritten with the file's 9, while OptionByte2
  // and OptionByte3 above are not in it and stay.
  EXPECT_EQ(genre->OptionByte4, 9);
  // Appended, not replaced.
  EXPECT_EQ(genre->ListValues, (std::vector<std::string>{"Old", "Drama", "Comedy"}));
  EXPECT_EQ(genre->ListOptions, (std::array<std::uint8_t, 4>{9, 8, 7, 6}));
}

// One 4.1 list record after its tag, with the given option character and list count.
TBytes ListRecord41(std::uint8_t optionChar, std::int32_t listCount) {
  // The tag is left out because the owning list reads it before it hands the stream to the
  // definition. The four ListOptions bytes are missing as well: a caller appends them, after any
  // list items.
  return TBytes()
      .Str("Name")
      .Str("")
      .Str("ftList")
      .Str("")
      .Str("")  // FieldName ExtraText1 type DefaultValue ExtraText2
      .Byte(0)  // OptionByte0
      .Byte(optionChar)
      .Byte(0)
      .Byte(0)
      .Byte(0)  // option group
      .Byte(0)
      .Byte(0)
      .Byte(0)  // OptionByte2 OptionByte3 OptionByte4
      .Str("")  // ExtraText3
      .Int32(listCount);
}

TEST(CustomFieldPropertiesTest, ZeroOptionCharReadsAsComma) {
  {
    SCOPED_TRACE("4.1 file holding 0");
    TCustomFieldProperties definition("Tag");
    // The four zero bytes are the ListOptions that close a list record; without them the read
    // would run out of data.
    rt::TMemoryStream stream = StreamOf(ListRecord41(0, 0).Raw(std::vector<std::uint8_t>(4, 0)));
    definition.ReadFromStream(stream, 41);
    EXPECT_EQ(definition.OptionChar, ',');
  }
  {
    SCOPED_TRACE("4.1 file holding ';'");
    TCustomFieldProperties definition("Tag");
    rt::TMemoryStream stream = StreamOf(ListRecord41(';', 0).Raw(std::vector<std::uint8_t>(4, 0)));
    definition.ReadFromStream(stream, 41);
    EXPECT_EQ(definition.OptionChar, ';');
  }
  {
    SCOPED_TRACE("4.0 file over a definition holding 0");
    TCustomFieldProperties definition("Tag");
    // A 4.0 record carries no option character, so this zero is not replaced by anything from the
    // file. It must still become a comma, which means the check is made on the member after
    // reading and not just on a byte read.
    definition.OptionChar = '\0';
    rt::TMemoryStream stream = StreamOf(TBytes().Str("Name").Str("ftString").Str("").Byte(0).Byte(0).Str(""));
    definition.ReadFromStream(stream, 40);
    EXPECT_EQ(definition.OptionChar, ',');
  }
}

TEST(CustomFieldPropertiesTest, NonPositiveListCountAppendsNothingButOptionsFollow) {
  for (std::int32_t count : {0, -1, -5}) {
    SCOPED_TRACE("list count " + std::to_string(count));
    TCustomFieldProperties definition("Tag");
    definition.ListValues = {"kept"};
    // The four bytes after the count belong to ListOptions whatever the count is. If a count of -5
    // skipped them as well, the next record would start four bytes too early.
    rt::TMemoryStream stream = StreamOf(ListRecord41(',', count).Byte(4).Byte(3).Byte(2).Byte(1));
    definition.ReadFromStream(stream, 41);
    EXPECT_EQ(stream.Position(), stream.Size());
    // Reading appends to the list, so with no items the value held before stays alone.
    EXPECT_EQ(definition.ListValues, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(definition.ListOptions, (std::array<std::uint8_t, 4>{4, 3, 2, 1}));
  }
}

TEST(CustomFieldPropertiesTest, DefaultValueIsNormalisedWithTheNewTypeOnReading) {
  struct TCase {
    const char* Name;
    FieldType TypeBefore;
    const char* TypeName;
    const char* Stored;
    const char* Expected;
  };
  // TypeBefore shows that the type just read decides: "12.9" over an integer definition that
  // becomes a string stays "12.9", where the old type would have cut it to "12". Text that does
  // not fit its type becomes empty, as "soon" does for a date, and an unknown type name is taken
  // as a string with its blanks kept.
  const TCase cases[] = {
      {"date today", ftString, "ftDate", "today", "Today"},
      {"date TODAY", ftString, "ftDate", "TODAY", "Today"},
      {"date text", ftString, "ftDate", "1/2/2003", "01/02/2003"},
      {"date garbage", ftString, "ftDate", "soon", ""},
      {"integer", ftString, "ftInteger", "12.9", "12"},
      {"real", ftString, "ftReal", "2", "2.000"},
      {"boolean -1", ftString, "ftBoolean", "-1", ""},
      {"boolean yes", ftString, "ftBoolean", "yes", "True"},
      {"string over an integer definition", ftInteger, "ftString", "12.9", "12.9"},
      {"unknown type is a string", ftInteger, "ftMoney", " x ", " x "},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.Name);
    TCustomFieldProperties definition("Tag");
    definition.FieldType = row.TypeBefore;
    // The type name comes before the default value in the record, so the new type is known when
    // the default has to be normalised.
    rt::TMemoryStream stream = StreamOf(TBytes().Str("Name").Str(row.TypeName).Str(row.Stored).Byte(0).Byte(0).Str(""));
    definition.ReadFromStream(stream, 40);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(definition.DefaultValue, row.Expected);
  }
}

TEST(CustomFieldPropertiesTest, DefaultValueIsNormalisedOnWriting) {
  struct TCase {
    const char* Name;
    FieldType Type;
    const char* DefaultValue;
    const char* Written;
  };
  // Values assigned straight to the member have not been normalised yet, so writing has to do it.
  // A false boolean is written as an empty string, "3,7" is no integer and is written empty too,
  // and "today" gets its fixed spelling for a date but is left alone in a text field.
  const TCase cases[] = {
      {"date today", ftDate, "toDay", "Today"},  {"integer", ftInteger, "7.9", "7"},
      {"integer garbage", ftInteger, "3,7", ""}, {"boolean", ftBoolean, "FALSE", ""},
      {"text", ftText, "today", "today"},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.Name);
    TCustomFieldProperties definition("Tag");
    definition.FieldType = row.Type;
    definition.DefaultValue = row.DefaultValue;
    rt::TMemoryStream out;
    definition.WriteToStream(out, 40);
    // The first string is FieldName, which starts out equal to the tag. The tag itself is written
    // by the owning list and is not part of this record.
    const TBytes expected = TBytes().Str("Tag").Str(FieldTypeToName(row.Type)).Str(row.Written).Byte(0).Byte(0).Str("");
    EXPECT_EQ(out.Bytes, expected.Data);
  }
}

TEST(CustomFieldsPropertiesTest, Block40WrittenAgainAs40IsUnchanged) {
  TCustomFieldsProperties definitions;
  rt::TMemoryStream stream = StreamOf(Block40());
  definitions.ReadFromStream(stream, 40);
  // Only what reading normalised differs: the type name's spelling and the boolean default.
  EXPECT_EQ(WrittenBlock(definitions, 40), Block40("ftBoolean", "True").Data);
}

TEST(CustomFieldsPropertiesTest, Block40WrittenAs41GainsTheEmptyExtras) {
  TCustomFieldsProperties definitions;
  rt::TMemoryStream stream = StreamOf(Block40());
  definitions.ReadFromStream(stream, 40);

  // The 4.0 value of OptionByte4, 9 for Genre and 2 for Seen, appears twice in each 4.1 record:
  // last in the option group and again after OptionByte2 and OptionByte3. Just the list field gets
  // ListOptions, four zeros here, after its items.
  const TBytes expected = TBytes()
                              .Str("info one")
                              .Str("info two")
                              .Int32(2)
                              .Str("Genre")
                              .Str("Genre name")  // FieldName
                              .Str("")            // ExtraText1
                              .Str("ftList")      // type name
                              .Str("Drama")       // DefaultValue
                              .Str("")            // ExtraText2
                              .Byte(7)            // OptionByte0
                              .Byte(',')
                              .Byte(0)
                              .Byte(0)
                              .Byte(9)  // option group
                              .Byte(0)
                              .Byte(0)      // OptionByte2 OptionByte3
                              .Byte(9)      // OptionByte4
                              .Str("note")  // ExtraText3
                              .Int32(2)
                              .Str("Drama")
                              .Str("Comedy")
                              .Byte(0)
                              .Byte(0)
                              .Byte(0)
                              .Byte(0)  // ListOptions
                              .Str("Seen")
                              .Str("Seen it")
                              .Str("")
                              .Str("ftBoolean")
                              .Str("True")
                              .Str("")
                              .Byte(1)
                              .Byte(',')
                              .Byte(0)
                              .Byte(0)
                              .Byte(2)
                              .Byte(0)
                              .Byte(0)
                              .Byte(2)
                              .Str("");
  EXPECT_EQ(WrittenBlock(definitions, 41), expected.Data);
}

TEST(CustomFieldsPropertiesTest, Block41WrittenAgainRepeatsTheOptionBytes) {
  TCustomFieldsProperties definitions;
  rt::TMemoryStream stream = StreamOf(Block41());
  definitions.ReadFromStream(stream, 41);

  // The result is not the block that was read: the group's 10, 11, 12 have given way to 20, 21,
  // 22, and the type name "ftlist" is written in its standard spelling.
  const TBytes expected = TBytes()
                              .Str("")
                              .Str("ci2")
                              .Int32(1)
                              .Str("Media")
                              .Str("Media kind")
                              .Str("first")
                              .Str("ftList")
                              .Str("DVD")
                              .Str("second")
                              .Byte(3)
                              .Byte(';')
                              .Byte(20)
                              .Byte(21)
                              .Byte(22)  // the group holds the values read last
                              .Byte(20)
                              .Byte(21)
                              .Byte(22)
                              .Str("third")
                              .Int32(3)
                              .Str("DVD")
                              .Str("VHS")
                              .Str("DVD")
                              .Byte(1)
                              .Byte(2)
                              .Byte(3)
                              .Byte(4);
  EXPECT_EQ(WrittenBlock(definitions, 41), expected.Data);
}

TEST(CustomFieldsPropertiesTest, WritesDefinitionsSortedByTag) {
  TCustomFieldsProperties definitions;
  // The tags are added out of order on purpose. In ASCII '_' is 95, between 'A' (65) and 'a' (97),
  // so the expected order _c, A, b is that of letters compared in lower case; compared in
  // capitals, _c would come last.
  definitions.AddField("b");
  definitions.AddField("_c");
  definitions.AddField("A");
  const TBytes record = TBytes().Str("ftString").Str("").Byte(0).Byte(0).Str("");  // after FieldName
  const TBytes expected = TBytes()
                              .Str("")
                              .Str("")
                              .Int32(3)
                              .Str("_c")
                              .Str("_c")
                              .Append(record)
                              .Str("A")
                              .Str("A")
                              .Append(record)
                              .Str("b")
                              .Str("b")
                              .Append(record);
  EXPECT_EQ(WrittenBlock(definitions, 40), expected.Data);
}

TEST(CustomFieldsPropertiesTest, AddFieldFindAndClear) {
  TCustomFieldsProperties definitions;
  TCustomFieldProperties* added = definitions.AddField("Tag");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->FieldTag, "Tag");
  EXPECT_EQ(added->FieldName, "Tag");
  EXPECT_EQ(added->FieldType, ftString);
  EXPECT_EQ(added->OptionChar, ',');

  // The members are changed before the tag is added again, so that an AddField which reset an
  // existing definition would be noticed.
  added->FieldName = "changed";
  added->FieldType = ftDate;
  EXPECT_EQ(definitions.AddField("TAG"), added);
  EXPECT_EQ(added->FieldTag, "Tag");
  EXPECT_EQ(added->FieldName, "changed");
  EXPECT_EQ(added->FieldType, ftDate);
  EXPECT_EQ(definitions.Count(), 1);

  EXPECT_EQ(definitions.Find("tAG"), added);
  EXPECT_EQ(definitions.Find("Tags"), nullptr);
  // An empty tag finds nothing; it does not match the first entry.
  EXPECT_EQ(definitions.Find(""), nullptr);

  definitions.Clear();
  EXPECT_EQ(definitions.Count(), 0);
  EXPECT_EQ(definitions.Find("Tag"), nullptr);
}

TEST(CustomFieldsPropertiesTest, NonPositiveCountReadsNoDefinitions) {
  // INT32_MIN is the extreme case: taken as an unsigned number it would be a huge count instead of
  // none.
  for (std::int32_t count : {0, -1, INT32_MIN}) {
    SCOPED_TRACE("count " + std::to_string(count));
    TCustomFieldsProperties definitions;
    definitions.AddField("Kept");
    rt::TMemoryStream stream = StreamOf(TBytes().Str("a").Str("b").Int32(count).Str("after"));
    definitions.ReadFromStream(stream, 41);
    EXPECT_EQ(definitions.Count(), 1);
    // A block without definitions still counts as a block read. The flag tells this state from
    // that of definitions no stream has filled, although StreamTags is empty in both.
    EXPECT_TRUE(definitions.HasStreamTags);
    EXPECT_TRUE(definitions.StreamTags.empty());
    // Reading stops right after the count, and "Kept", listed earlier, is not touched by the empty
    // block.
    EXPECT_EQ(stream.ReadString(), "after");
  }
}

TEST(CustomFieldsPropertiesTest, StreamTagsAreTheLastBlockInFileOrder) {
  TCustomFieldsProperties definitions;
  EXPECT_FALSE(definitions.HasStreamTags);
  // A 4.0 string field record from FieldName on; the tag is put before it each time.
  const TBytes record = TBytes().Str("n").Str("ftString").Str("").Byte(0).Byte(0).Str("");
  rt::TMemoryStream first = StreamOf(
      TBytes().Str("").Str("").Int32(3).Str("Zeta").Append(record).Str("alpha").Append(record).Str("ZETA").Append(
          record));
  definitions.ReadFromStream(first, 40);
  EXPECT_TRUE(definitions.HasStreamTags);
  // The list of tags keeps the file's order, spelling and repetitions: three entries, although
  // Zeta and ZETA share one definition and Count is 2. The values that follow have one string for
  // each of the three.
  EXPECT_EQ(definitions.StreamTags, (std::vector<std::string>{"Zeta", "alpha", "ZETA"}));
  EXPECT_EQ(definitions.Count(), 2);

  rt::TMemoryStream second = StreamOf(TBytes().Str("").Str("").Int32(1).Str("Mid").Append(record));
  definitions.ReadFromStream(second, 40);
  // Each block replaces the tags of the one before, while the definitions add up: two from the
  // first block and Mid make three.
  EXPECT_EQ(definitions.StreamTags, (std::vector<std::string>{"Mid"}));
  EXPECT_EQ(definitions.Count(), 3);
}

TEST(CustomFieldsPropertiesTest, EveryTruncationFailsWithStreamReadError) {
  const struct {
    const char* Name;
    TBytes Block;
    int Version;
  } blocks[] = {{"4.0", Block40(), 40}, {"4.1", Block41(), 41}};
  for (const auto& block : blocks) {
    // The full length is left out, since it would be read without failure. Cuts fall inside length
    // fields, inside text and between members, and all of them must give the same error.
    for (std::size_t length = 0; length < block.Block.Size(); ++length) {
      SCOPED_TRACE(std::string(block.Name) + " block cut to " + std::to_string(length) + " bytes");
      rt::TMemoryStream stream(std::vector<std::uint8_t>(
          block.Block.Data.begin(), block.Block.Data.begin() + static_cast<std::ptrdiff_t>(length)));
      // Every cut starts with new definitions, so that nothing left by a shorter one can change
      // how the next is read.
      TCustomFieldsProperties definitions;
      ExpectReadError([&] { definitions.ReadFromStream(stream, block.Version); });
    }
  }
}

TEST(CustomFieldsPropertiesTest, CountsBeyondTheDataFailWithoutAllocating) {
  SCOPED_TRACE("definition count");
  TCustomFieldsProperties definitions;
  // The count promises 2147483647 definitions but the data ends after one tag. Making room for the
  // count in advance would ask for a vast amount of memory before the missing data is noticed.
  rt::TMemoryStream manyDefinitions = StreamOf(TBytes().Str("").Str("").Int32(INT32_MAX).Str("only"));
  ExpectReadError([&] { definitions.ReadFromStream(manyDefinitions, 40); });

  SCOPED_TRACE("list count");
  TCustomFieldProperties definition("Tag");
  rt::TMemoryStream manyItems = StreamOf(ListRecord41(',', INT32_MAX).Str("only"));
  ExpectReadError([&] { definition.ReadFromStream(manyItems, 41); });
  // Items are appended as they are read, and a failure does not take them back: the one item
  // present stays in the list.
  EXPECT_EQ(definition.ListValues, (std::vector<std::string>{"only"}));
}

// One set of definitions with one set of values bound to it. Tests change the definitions after
// values are stored, to see which side decides what is shown.
class CustomFieldsTest : public ::testing::Test {
protected:
  CustomFieldsTest() : Values(&Definitions) {}

  // AddField returns the definition already listed for a known tag, so this can also change the
  // type of an existing one.
  void Define(const std::string& tag, FieldType type) { Definitions.AddField(tag)->FieldType = type; }

  // The value entry itself, bypassing GetValue's normalisation.
  std::string Stored(const std::string& tag) const {
    // An empty view stands for no entry, so an entry holding an empty string would look the same
    // here; the tests that need the difference look at Count. The view is copied into a string
    // before it is returned.
    const std::string_view stored = Values.StoredValue(tag);
    return stored.empty() ? "<none>" : std::string(stored);
  }

  // Declared before Values because that is built with its address; members are destroyed in
  // reverse order, so the definitions also go last.
  TCustomFieldsProperties Definitions;
  TCustomFields Values;
};

TEST_F(CustomFieldsTest, SetValueNormalisesAndStoresOnlyNonEmptyValues) {
  Define("Count", ftInteger);
  Define("Seen", ftBoolean);
  Define("When", ftDate);
  struct TCase {
    const char* Tag;
    const char* Value;
    const char* Stored;
  };
  // The rows share one set of values and depend on their order: "3,7" arrives while Count holds
  // "-3" and has to remove it, as "-1" removes the "True" in Seen. Integers are cut towards zero,
  // so -3.7 gives -3. The word "today", which a date's default value may hold, is not stored as a
  // value.
  const TCase cases[] = {
      {"Count", "12.9", "12"},     {"count", "-3.7", "-3"},
      {"Count", "3,7", "<none>"},  {"Seen", "yes", "True"},
      {"Seen", "-1", "<none>"},    {"Seen", "True", "True"},
      {"Seen", "FALSE", "<none>"}, {"When", "12/25/2020", "12/25/2020"},
      {"When", "today", "<none>"},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(std::string(row.Tag) + " = \"" + row.Value + "\"");
    Values.SetValue(row.Tag, row.Value);
    EXPECT_EQ(Stored(row.Tag), row.Stored);
    EXPECT_EQ(Values.GetValue(row.Tag), row.Stored == std::string("<none>") ? "" : row.Stored);
  }
  // The row that writes "count" in lower case found the existing definition and did not add a
  // fourth.
  EXPECT_EQ(Definitions.Count(), 3);
}

TEST_F(CustomFieldsTest, SetValueDefinesAnUnknownTagAsString) {
  // The blanks and the fraction show that nothing is normalised: the new definition is a string,
  // not a type guessed from the text.
  Values.SetValue("New", " 12.9 ");
  const TCustomFieldProperties* definition = Definitions.Find("new");
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->FieldType, ftString);
  EXPECT_EQ(Values.GetValue("NEW"), " 12.9 ");

  // Even an empty value defines its tag, although no entry is stored for it.
  Values.SetValue("Empty", "");
  EXPECT_NE(Definitions.Find("Empty"), nullptr);
  EXPECT_EQ(Values.StoredValue("Empty"), "");
}

TEST_F(CustomFieldsTest, OverwriteRemoveAndClear) {
  Values.SetValue("A", "one");
  Values.SetValue("a", "two");
  EXPECT_EQ(Values.Count(), 1);
  EXPECT_EQ(Values.GetValue("A"), "two");
  // Setting an empty value removes the entry, so Count falls to 0 instead of counting an empty
  // one.
  Values.SetValue("A", "");
  EXPECT_EQ(Values.Count(), 0);

  Values.SetValue("A", "one");
  Values.SetValue("B", "two");
  // The result tells whether there was an entry to remove: true the first time, in another case,
  // and false once it is gone.
  EXPECT_TRUE(Values.RemoveValue("b"));
  EXPECT_FALSE(Values.RemoveValue("b"));
  EXPECT_EQ(Values.GetValue("B"), "");
  EXPECT_EQ(Values.GetValue("A"), "one");
  Values.Clear();
  EXPECT_EQ(Values.Count(), 0);
  // Clearing the values leaves the definitions alone; A and B are still defined.
  EXPECT_EQ(Definitions.Count(), 2);
}

TEST_F(CustomFieldsTest, GetValueFollowsTheDefinition) {
  Values.SetValue("Tag", "12.9");
  Definitions.Find("Tag")->FieldType = ftInteger;
  // GetValue normalises with the type the definition has now and leaves the entry as it was
  // stored: it shows "12" while "12.9" is kept.
  EXPECT_EQ(Values.GetValue("Tag"), "12");
  EXPECT_EQ(Stored("Tag"), "12.9");

  // A value left behind by a definition that is gone is not shown.
  Definitions.Clear();
  EXPECT_EQ(Stored("Tag"), "12.9");
  EXPECT_EQ(Values.GetValue("Tag"), "");
}

TEST_F(CustomFieldsTest, WritesOneStringPerDefinitionInListOrder) {
  Define("Zeta", ftInteger);
  Define("alpha", ftString);
  Define("Mid", ftBoolean);
  Define("Unset", ftDate);
  // The value is normalised on setting, so Zeta already holds "5" when the block is written.
  Values.SetValue("zeta", "5.5");
  Values.SetValue("Alpha", "text");
  Values.SetValue("Mid", "yes");
  rt::TMemoryStream out;
  Values.WriteToStream(out);
  // A definition without a value still takes a place, as an empty string. The block carries no
  // tags, so leaving Unset out would give Zeta's value to it on reading.
  const TBytes expected = TBytes().Str("text").Str("True").Str("").Str("5");  // alpha Mid Unset Zeta
  EXPECT_EQ(out.Bytes, expected.Data);
}

TEST_F(CustomFieldsTest, ReadsByPositionInListOrderWithoutAFileBlock) {
  Define("alpha", ftString);
  Define("Count", ftInteger);
  Define("Seen", ftBoolean);
  Define("When", ftDate);
  Values.SetValue("alpha", "replaced");
  Values.SetValue("Count", "5");
  // An entry whose definition is gone does not survive reading either.
  Values.SetValue("Old", "erased by reading");
  // Deletes the definition but not the value, leaving an entry without a definition behind.
  Definitions.Delete(Definitions.IndexOf("Old"));
  // These definitions were added by hand, so there is no file order and the strings go to the list
  // order: alpha, Count, Seen, When.
  rt::TMemoryStream stream = StreamOf(TBytes().Str("text").Str("3,7").Str("-1").Str("today").Str("next record"));
  Values.ReadFromStream(stream);
  EXPECT_EQ(stream.ReadString(), "next record");
  EXPECT_EQ(Values.GetValue("alpha"), "text");
  // Count held "5" before. The text "3,7" is no integer and stores nothing, and the old value must
  // not show through either.
  EXPECT_EQ(Values.StoredValue("Count"), "");
  EXPECT_EQ(Values.StoredValue("Seen"), "");
  EXPECT_EQ(Values.StoredValue("When"), "");
  EXPECT_EQ(Values.StoredValue("Old"), "");
  // Just alpha is left: the other three strings normalise to nothing, and the entry of Old was
  // dropped.
  EXPECT_EQ(Values.Count(), 1);
}

// Reads a definitions block, then one movie's values block, then the string
// that a following record would start with.
struct TFileCase {
  const char* Name;
  // These tags are listed before the block is read and so have no value in the file unless
  // FileTags names them again.
  std::vector<std::string> ExistingTags;
  // FileTags and FileValues belong together by position and must have the same length.
  std::vector<std::string> FileTags;
  std::vector<std::string> FileValues;
  std::vector<std::pair<std::string, std::string>> Expected;  // tag, GetValue
  std::vector<std::string> Rewritten;                         // values written back, list order
};

TEST(CustomFieldsFileOrderTest, ValuesLandOnTheTagsTheFileListed) {
  // Where two tags differ only in case, the last value that is not empty wins: "first" then ""
  // keeps "first", "first" then "second" gives "second". In the last row three definitions are
  // listed but the file names one, so one string is read and goes to Mmm; by list order it would
  // land on Aaa.
  const TFileCase cases[] = {
      {"sorted unique tags",
       {},
       {"A", "b", "C"},
       {"1", "2", "3"},
       {{"a", "1"}, {"B", "2"}, {"c", "3"}},
       {"1", "2", "3"}},
      {"tags differing only in case, value first", {}, {"Note", "NOTE"}, {"first", ""}, {{"note", "first"}}, {"first"}},
      {"tags differing only in case, value second",
       {},
       {"Note", "NOTE"},
       {"", "second"},
       {{"note", "second"}},
       {"second"}},
      {"tags differing only in case, both values",
       {},
       {"Note", "Other", "NOTE"},
       {"first", "x", "second"},
       {{"note", "second"}, {"other", "x"}},
       {"second", "x"}},
      {"another collation's order",
       {},
       {"Zeta", "B", "_under", "alpha"},
       {"z", "b", "u", "a"},
       {{"Zeta", "z"}, {"B", "b"}, {"_under", "u"}, {"alpha", "a"}},
       {"u", "a", "b", "z"}},
      {"list with existing definitions",
       {"Aaa", "Zzz"},
       {"Mmm"},
       {"m"},
       {{"Aaa", ""}, {"Mmm", "m"}, {"Zzz", ""}},
       {"", "m", ""}},
  };
  for (const TFileCase& row : cases) {
    SCOPED_TRACE(row.Name);
    TCustomFieldsProperties definitions;
    for (const std::string& tag : row.ExistingTags) definitions.AddField(tag);

    TBytes file = TBytes().Str("").Str("").Int32(static_cast<std::int32_t>(row.FileTags.size()));
    for (const std::string& tag : row.FileTags) {
      // The tag is written twice, first as the tag and then as FieldName, the first member of the
      // record.
      file.Str(tag).Str(tag).Str("ftString").Str("").Byte(0).Byte(0).Str("");  // tag and 4.0 record
    }
    for (const std::string& value : row.FileValues) file.Str(value);
    file.Str("next record");

    rt::TMemoryStream stream = StreamOf(file);
    definitions.ReadFromStream(stream, 40);
    TCustomFields values(&definitions);
    values.ReadFromStream(stream);
    // Shows that one string was read for each tag in the file, with repeated tags counted. Reading
    // one for each definition would take too few or too many and miss this text.
    EXPECT_EQ(stream.ReadString(), "next record");
    for (const auto& [tag, value] : row.Expected) EXPECT_EQ(values.GetValue(tag), value) << "tag " << tag;

    rt::TMemoryStream out;
    // Writing goes by definitions in list order, not by the file's tags, so merged tags give one
    // string and definitions without a value an empty one.
    values.WriteToStream(out);
    TBytes rewritten;
    for (const std::string& value : row.Rewritten) rewritten.Str(value);
    EXPECT_EQ(out.Bytes, rewritten.Data);
  }
}

TEST(CustomFieldsFileOrderTest, MergedTagNormalisesWithTheMergedType) {
  // The second record turns the merged definition into an integer.
  const TBytes file = TBytes()
                          .Str("")
                          .Str("")
                          .Int32(2)
                          .Str("Num")
                          .Str("Num")
                          .Str("ftString")
                          .Str("")
                          .Byte(0)
                          .Byte(0)
                          .Str("")
                          .Str("NUM")
                          .Str("NUM")
                          .Str("ftInteger")
                          .Str("")
                          .Byte(0)
                          .Byte(0)
                          .Str("")
                          .Str("7.5")    // value for Num
                          .Str("three")  // value for NUM: not a number, so it holds nothing
                          .Str("next record");
  rt::TMemoryStream stream = StreamOf(file);
  TCustomFieldsProperties definitions;
  definitions.ReadFromStream(stream, 40);
  TCustomFields values(&definitions);
  values.ReadFromStream(stream);
  EXPECT_EQ(stream.ReadString(), "next record");
  // By the time the values are read the merged definition is an integer, so "7.5" gives "7"
  // although its own record said string. The later "three" normalises to nothing and therefore
  // does not remove the 7.
  EXPECT_EQ(values.GetValue("num"), "7");
}

TEST(CustomFieldsFileOrderTest, EveryTruncationOfTheValuesFailsWithStreamReadError) {
  TCustomFieldsProperties definitions;
  const TBytes record = TBytes().Str("n").Str("ftString").Str("").Byte(0).Byte(0).Str("");
  rt::TMemoryStream block = StreamOf(TBytes().Str("").Str("").Int32(2).Str("b").Append(record).Str("A").Append(record));
  definitions.ReadFromStream(block, 40);
  const TBytes values = TBytes().Str("first").Str("second");
  for (bool fromFile : {true, false}) {
    // Turning the flag off makes the same definitions read by list order, so that both ways of
    // matching values to tags meet every cut.
    definitions.HasStreamTags = fromFile;
    for (std::size_t length = 0; length < values.Size(); ++length) {
      SCOPED_TRACE(std::string(fromFile ? "file order" : "list order") + ", values cut to " + std::to_string(length) +
                   " bytes");
      rt::TMemoryStream stream(
          std::vector<std::uint8_t>(values.Data.begin(), values.Data.begin() + static_cast<std::ptrdiff_t>(length)));
      // The values are new for each cut; both strings are always needed, so any shorter block has
      // to fail.
      TCustomFields movieValues(&definitions);
      ExpectReadError([&] { movieValues.ReadFromStream(stream); });
    }
  }
}

// A 4.1 definition record; a list field carries `listItems`.
TBytes Record41(const std::string& name, const char* typeName, const std::vector<std::string>& listItems) {
  // The option group and the single bytes agree here, 2, 3, 4 in both, so reading and writing a
  // record again does not change its options.
  TBytes record = TBytes()
                      .Str(name)
                      .Str("e1")
                      .Str(typeName)
                      .Str("")
                      .Str("e2")
                      .Byte(1)
                      .Byte(';')
                      .Byte(2)
                      .Byte(3)
                      .Byte(4)
                      .Byte(2)
                      .Byte(3)
                      .Byte(4)
                      .Str("e3");
  // The count, the items and the four option bytes exist for list fields alone. The comparison is
  // exact, so callers must write "ftList" in this spelling.
  if (std::string(typeName) == "ftList") {
    record.Int32(static_cast<std::int32_t>(listItems.size()));
    for (const std::string& item : listItems) record.Str(item);
    record.Byte(9).Byte(9).Byte(9).Byte(9);
  }
  return record;
}

// Tags in descending order, every fifth one followed by a copy in capitals
// whose record turns it into a list field with one more item; two tags are
// listed before the block is read, in another case.
struct TDescendingBlock {
  // Each spelling differs from both forms in the block, so the tag kept after merging shows which
  // came first. They meet their block entries when the count is above 200; in small blocks they
  // stay apart.
  std::vector<std::string> Listed = {"TAG00010", "tag00200"};
  // The tags in file order with the copies in capitals, which is what StreamTags should hold after
  // reading.
  std::vector<std::string> Tags;
  TBytes Block;
};

TDescendingBlock DescendingBlock(int count) {
  TDescendingBlock result;
  TBytes entries;
  for (int i = count - 1; i >= 0; --i) {
    std::string number = std::to_string(i);
    // Zeros in front make the order of the texts that of the numbers: 42 becomes "00042". The
    // subtraction is unsigned, so a number may have at most five digits.
    number.insert(0, 5 - number.size(), '0');
    result.Tags.push_back("Tag" + number);
    entries.Str(result.Tags.back()).Append(Record41("name " + number, "ftString", {}));
    // The copy comes right after its original. For a count of 7 the numbers 5 and 0 are repeated,
    // giving 9 entries for 7 definitions.
    if (i % 5 == 0) {
      result.Tags.push_back("TAG" + number);
      entries.Str(result.Tags.back()).Append(Record41("NAME " + number, "ftList", {"item " + number}));
    }
  }
  // The count in the block is that of all entries, copies included, and not that of different
  // tags.
  result.Block = TBytes().Str("i1").Str("i2").Int32(static_cast<std::int32_t>(result.Tags.size())).Append(entries);
  return result;
}

// What reading the block record by record through AddField gives.
void ReadOneByOne(TCustomFieldsProperties& definitions, rt::TStream& stream, int version) {
  // Serves as the model that the block reader is compared with. Each tag is listed before its
  // record is read, so a record that breaks off leaves its definition behind with the members read
  // so far.
  definitions.CustomInfo1 = stream.ReadString();
  definitions.CustomInfo2 = stream.ReadString();
  const std::int32_t count = stream.ReadInt32();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string tag = stream.ReadString();
    definitions.AddField(tag)->ReadFromStream(stream, version);
  }
}

// Pairs the key in the list with the tag in the definition, so that a merge which changed just one
// of the two spellings is noticed.
std::vector<std::string> TagsOf(const TCustomFieldsProperties& definitions) {
  std::vector<std::string> tags;
  for (int i = 0; i < definitions.Count(); ++i)
    tags.push_back(definitions.Keys(i) + " / " + definitions.Objects(i)->FieldTag);
  return tags;
}

TEST(CustomFieldsPropertiesTest, ADescendingBlockWithCaseDuplicatesReadsAsRecordByRecord) {
  // The sizes run from one tag with its copy to 720 entries: 600 tags and 120 copies. Any special
  // handling of long or unsorted blocks must give the same result as the plain way.
  for (const int count : {1, 7, 600}) {
    SCOPED_TRACE("definitions " + std::to_string(count));
    const TDescendingBlock file = DescendingBlock(count);
    TCustomFieldsProperties expected;
    TCustomFieldsProperties definitions;
    // Both sides get the same definitions beforehand, so they start equal and the block has
    // something to merge with.
    for (const std::string& tag : file.Listed) {
      expected.AddField(tag);
      definitions.AddField(tag);
    }
    rt::TMemoryStream expectedStream = StreamOf(file.Block);
    ReadOneByOne(expected, expectedStream, 41);
    rt::TMemoryStream stream = StreamOf(file.Block);
    definitions.ReadFromStream(stream, 41);

    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(TagsOf(definitions), TagsOf(expected));
    EXPECT_EQ(WrittenBlock(definitions, 41), WrittenBlock(expected, 41));
    EXPECT_EQ(definitions.StreamTags, file.Tags);
  }
  // The merged definition itself: the capital copy's record read over the first.
  TCustomFieldsProperties definitions;
  rt::TMemoryStream stream = StreamOf(DescendingBlock(7).Block);
  definitions.ReadFromStream(stream, 41);
  // No tags were listed beforehand here, so the 9 entries of the block leave just the 7 different
  // ones.
  ASSERT_EQ(definitions.Count(), 7);
  const TCustomFieldProperties* merged = definitions.Find("tag00005");
  ASSERT_NE(merged, nullptr);
  // The tag comes from the first entry, the name and type from the copy read over it. The first
  // record was a string field without items, so the list holds the copy's item alone.
  EXPECT_EQ(merged->FieldTag, "Tag00005");
  EXPECT_EQ(merged->FieldName, "NAME 00005");
  EXPECT_EQ(merged->FieldType, ftList);
  EXPECT_EQ(merged->ListValues, std::vector<std::string>{"item 00005"});
}

// A block cut short keeps the definitions read before the cut, as reading
// them one by one would.
TEST(CustomFieldsPropertiesTest, ACutDescendingBlockKeepsWhatWasRead) {
  const TDescendingBlock file = DescendingBlock(12);
  // A step of 7 bytes moves the cut through different places of the records without trying every
  // length.
  for (std::size_t length = 0; length < file.Block.Size(); length += 7) {
    SCOPED_TRACE("block cut to " + std::to_string(length) + " bytes");
    const std::vector<std::uint8_t> cut(file.Block.Data.begin(),
                                        file.Block.Data.begin() + static_cast<std::ptrdiff_t>(length));
    TCustomFieldsProperties expected;
    rt::TMemoryStream expectedStream(cut);
    EXPECT_THROW(ReadOneByOne(expected, expectedStream, 41), rt::EReadError);
    TCustomFieldsProperties definitions;
    rt::TMemoryStream stream(cut);
    EXPECT_THROW(definitions.ReadFromStream(stream, 41), rt::EReadError);
    EXPECT_EQ(TagsOf(definitions), TagsOf(expected));
    // Comparing the written bytes as well covers the members of the record in which the cut fell,
    // not just which tags are listed.
    EXPECT_EQ(WrittenBlock(definitions, 41), WrittenBlock(expected, 41));
  }
}

// Values follow the file's descending order: a later empty value of a
// merged tag keeps the earlier one, a later non-empty one replaces it, and
// each is stored under the definition's spelling.
TEST(CustomFieldsFileOrderTest, ADescendingValuesBlockWithCaseDuplicates) {
  const TDescendingBlock file = DescendingBlock(600);
  rt::TMemoryStream stream = StreamOf(file.Block);
  TCustomFieldsProperties definitions;
  definitions.ReadFromStream(stream, 41);

  TBytes block;
  // The comparison ignores case, so a copy's tag finds the entry of the original and replaces its
  // value, as the merged definition should.
  std::map<std::string, std::string, rt::TCaselessLess> expected;  // last non-empty value per tag
  for (std::size_t position = 0; position < file.Tags.size(); ++position) {
    // Positions 0, 3, 6 and so on are empty. Tag00595 stands at 4 and its copy at 5, so "value 4"
    // is followed by "value 5" and the later one stays.
    const std::string value = position % 3 == 0 ? "" : "value " + std::to_string(position);
    block.Str(value);
    if (!value.empty()) expected[file.Tags[position]] = value;
  }
  block.Str("next record");
  rt::TMemoryStream valuesStream = StreamOf(block);
  TCustomFields values(&definitions);
  values.ReadFromStream(valuesStream);
  EXPECT_EQ(valuesStream.ReadString(), "next record");

  // Of every six positions two are empty and two belong to one merged tag, which leaves three
  // entries: 360 for the 720 positions.
  ASSERT_EQ(values.Count(), static_cast<int>(expected.size()));
  TBytes rewritten;
  for (int i = 0; i < definitions.Count(); ++i) {
    const std::string& tag = definitions.Keys(i);
    const auto found = expected.find(tag);
    const std::string value = found == expected.end() ? "" : found->second;
    EXPECT_EQ(values.GetValue(tag), value) << tag;
    if (!value.empty()) {
      const std::vector<std::string> held = values.Tags();
      // The search compares exact text. GetValue ignores case and would find the value under the
      // copy's spelling too, so it cannot show which one was stored.
      EXPECT_NE(std::find(held.begin(), held.end(), tag), held.end()) << tag;
    }
    rewritten.Str(value);
  }
  rt::TMemoryStream out;
  values.WriteToStream(out);
  // The values come back in the ascending order of the definitions, the opposite of the order in
  // which they were read.
  EXPECT_EQ(out.Bytes, rewritten.Data);
}

// Clear forgets the last block's file order too: a movie record read
// afterwards takes one value per definition then listed, in list order,
// and brings no cleared definition back.
TEST(CustomFieldsPropertiesTest, ClearForgetsTheFileOrder) {
  TCustomFieldsProperties definitions;
  const TBytes record = TBytes().Str("n").Str("ftString").Str("").Byte(0).Byte(0).Str("");
  rt::TMemoryStream block = StreamOf(
      TBytes().Str("").Str("").Int32(3).Str("Zeta").Append(record).Str("alpha").Append(record).Str("Mid").Append(
          record));
  definitions.ReadFromStream(block, 40);

  definitions.Clear();
  EXPECT_EQ(definitions.Count(), 0);
  EXPECT_FALSE(definitions.HasStreamTags);
  EXPECT_TRUE(definitions.StreamTags.empty());

  // Added against the list order, which is A, b, so the values land right only if they follow the
  // list and not the order of adding.
  definitions.AddField("b");
  definitions.AddField("A");
  rt::TMemoryStream stream = StreamOf(TBytes().Str("for A").Str("for b").Str("next record"));
  TCustomFields values(&definitions);
  values.ReadFromStream(stream);
  // With the three tags of the old block still in force, the read would have taken this string as
  // a third value.
  EXPECT_EQ(stream.ReadString(), "next record");
  EXPECT_EQ(values.GetValue("A"), "for A");
  EXPECT_EQ(values.GetValue("b"), "for b");
  EXPECT_EQ(definitions.Count(), 2);
  EXPECT_EQ(definitions.Find("Zeta"), nullptr);
}

}  // namespace
