// The custom values of a loaded movie stay where the file has them when
// the load keeps them as they are, and only those it changes or a caller
// sets are copied; either way they read, change and save as the values
// they are.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalog/movie_list.h"
#include "catalog_layout.h"
#include "runtime/locale_settings.h"
#include "runtime/memory_stream.h"

namespace {

using testbytes::TBytes;
using testbytes::TRecordValues;

struct TField {
  std::string Tag;
  std::string TypeName;
};

// A 4.1 definitions block listing `fields` in this order, options at their defaults.
TBytes Definitions(const std::vector<TField>& fields) {
  TBytes b;
  b.Str("").Str("");                                  // CustomInfo1, CustomInfo2
  b.Int32(static_cast<std::int32_t>(fields.size()));  // count
  for (const TField& field : fields) {
    b.Str(field.Tag);                                                            // tag
    b.Str(field.Tag + " name");                                                  // FieldName
    b.Str("");                                                                   // ExtraText1
    b.Str(field.TypeName);                                                       // type name
    b.Str("");                                                                   // DefaultValue
    b.Str("");                                                                   // ExtraText2
    b.Byte(0);                                                                   // OptionByte0
    b.Byte(',').Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);                         // group, OptionByte2, OptionByte3
    b.Byte(0);                                                                   // OptionByte4
    b.Str("");                                                                   // ExtraText3
    if (field.TypeName == "ftList") b.Int32(0).Byte(0).Byte(0).Byte(0).Byte(0);  // no items, ListOptions
  }
  return b;
}

// Movie `index` (from 0) with its values block as `values` lays it out.
TBytes Record(int index, const TBytes& values) {
  TRecordValues v = testbytes::MovieValues(index);
  v.CustomValues.clear();
  return testbytes::Record(v, 41).Append(values);
}

// The values items "Kind" and "Note" of movie `index`.
TBytes KindAndNote(const TBytes& kind, int index) {
  return TBytes().Append(kind).Str("note " + std::to_string(index + 1));
}

// A note long enough that a movie's values cost less pointed at than
// copied whole.
std::string LongNote(int index) {
  return "note " + std::to_string(index + 1) + ", as long as a sentence or two of what is on the disc";
}

std::vector<std::uint8_t> Catalog(const TBytes& definitions, const std::vector<TBytes>& records) {
  TBytes b = testbytes::Header(41);
  b.Append(definitions);
  for (const TBytes& record : records) b.Append(record);
  return b.Data;
}

cat::TRef<cat::TMovieList> Loaded(const std::vector<std::uint8_t>& bytes) {
  cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  rt::TMemoryStream source(bytes);
  list->LoadFromStream(source);
  return list;
}

// Two movies of Kind "12.500" (an ftReal as normalisation writes it), with
// the notes "note 1" and "note 2".
cat::TRef<cat::TMovieList> TwoMoviesOfKindAndNote() {
  const TBytes kind = TBytes().Str("12.500");
  return Loaded(Catalog(Definitions({{"Kind", "ftReal"}, {"Note", "ftString"}}),
                        {Record(0, KindAndNote(kind, 0)), Record(1, KindAndNote(kind, 1))}));
}

std::vector<std::uint8_t> Saved(const cat::TMovieList& list) {
  rt::TMemoryStream saved;
  list.SaveToStream(saved, 41);
  return saved.Bytes;
}

bool EndsWith(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& end) {
  return bytes.size() >= end.size() && std::equal(end.begin(), end.end(), bytes.end() - end.size());
}

// Where the movie's values block starts in the bytes its texts view: right
// after its picture's bytes.
const char* ValuesBlockOf(const cat::TMovie& movie) {
  return movie.Picture().data() + movie.Picture().size() + 4 + movie.PictureData.size();
}

TEST(CustomValueViews, AValueNormalisationKeepsLeavesTheValuesInTheFile) {
  ASSERT_EQ(rt::FormatSettings().DecimalSeparator, '.');
  ASSERT_EQ(rt::FormatSettings().ShortDateFormat, "mm/dd/yyyy");
  struct TCase {
    const char* Name;
    const char* TypeName;
    TBytes Kind;       // the item as the file holds it
    std::string Kept;  // what the load keeps and a save writes
    bool Viewed;
  };
  const TCase cases[] = {
      {"a string", "ftString", TBytes().Str("Some text"), "Some text", true},
      {"a list value", "ftList", TBytes().Str("DVD"), "DVD", true},
      {"a URL", "ftUrl", TBytes().Str("http://example.test/"), "http://example.test/", true},
      {"an integer as written", "ftInteger", TBytes().Str("42"), "42", true},
      {"an integer with a leading zero", "ftInteger", TBytes().Str("042"), "42", false},
      {"an integer that does not read", "ftInteger", TBytes().Str("many"), "", false},
      {"a real as written", "ftReal", TBytes().Str("12.500"), "12.500", true},
      {"a real with fewer decimals", "ftReal", TBytes().Str("12.5"), "12.500", false},
      {"a boolean as written", "ftBoolean", TBytes().Str("True"), "True", true},
      {"a boolean in other words", "ftBoolean", TBytes().Str("yes"), "True", false},
      {"a false boolean", "ftBoolean", TBytes().Str("False"), "", false},
      {"a date as written", "ftDate", TBytes().Str("12/24/2020"), "12/24/2020", true},
      {"a date without leading zeros", "ftDate", TBytes().Str("1/5/2020"), "01/05/2020", false},
      {"an empty value", "ftInteger", TBytes().Str(""), "", true},
      {"a negative length", "ftString", TBytes().Int32(-1), "", false},
  };
  // The value first in its block, and after one the load keeps.
  for (const bool kindFirst : {true, false}) {
    const auto values = [&](const TBytes& kind, int index) {
      return kindFirst ? TBytes().Append(kind).Str(LongNote(index)) : TBytes().Str(LongNote(index)).Append(kind);
    };
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (kindFirst ? ", first" : ", second"));
      const TBytes definitions = kindFirst ? Definitions({{"Kind", c.TypeName}, {"Note", "ftString"}})
                                           : Definitions({{"Note", "ftString"}, {"Kind", c.TypeName}});
      const cat::TRef<cat::TMovieList> list =
          Loaded(Catalog(definitions, {Record(0, values(c.Kind, 0)), Record(1, values(c.Kind, 1))}));
      ASSERT_EQ(list->Count(), 2);

      for (int i = 0; i < 2; ++i) {
        const cat::TMovie& movie = *list->Items(i);
        EXPECT_EQ(movie.CustomFields.GetValue("Kind"), c.Kept);
        EXPECT_EQ(movie.CustomFields.GetValue("Note"), LongNote(i));
        EXPECT_EQ(movie.CustomFields.Count(), c.Kept.empty() ? 1 : 2);
        const char* block = ValuesBlockOf(movie);
        const char* kind = kindFirst ? block + 4 : block + 4 + LongNote(i).size() + 4;
        const char* note = kindFirst ? block + c.Kind.Size() + 4 : block + 4;
        if (!c.Kept.empty()) {
          EXPECT_EQ(movie.CustomFields.StoredValue("Kind").data() == kind, c.Viewed);
        }
        EXPECT_EQ(movie.CustomFields.StoredValue("Note").data(), note);
      }

      // Saved in the order of the definitions' tags.
      TBytes records;
      for (int i = 0; i < 2; ++i) records.Append(Record(i, TBytes().Str(c.Kept).Str(LongNote(i))));
      EXPECT_TRUE(EndsWith(Saved(*list), records.Data));
    }
  }
}

// Short values a load changes some of are copied whole where that takes
// less than pointing at those it kept.
TEST(CustomValueViews, ShortValuesAreCopiedWholeWhereThatTakesLess) {
  const TBytes definitions = Definitions({{"Kind", "ftReal"}, {"Note", "ftString"}});
  const cat::TRef<cat::TMovieList> list = Loaded(Catalog(definitions, {Record(0, TBytes().Str("1.5").Str("n"))}));
  ASSERT_EQ(list->Count(), 1);
  const cat::TCustomFields& fields = list->Items(0)->CustomFields;
  EXPECT_EQ(fields.GetValue("Kind"), "1.500");
  EXPECT_EQ(fields.GetValue("Note"), "n");
  EXPECT_NE(fields.StoredValue("Note").data(), ValuesBlockOf(*list->Items(0)) + 4 + 3 + 4);
}

// A value set or removed after the load is the only one copied: the
// movie's other values stay where the file has them.
TEST(CustomValueViews, AValueSetIsTheOnlyOneCopied) {
  const TBytes definitions = Definitions({{"Kind", "ftReal"}, {"Note", "ftString"}, {"Shelf", "ftString"}});
  const TBytes values = TBytes().Str("1.500").Str("note").Str("top");
  const cat::TRef<cat::TMovieList> list = Loaded(Catalog(definitions, {Record(0, values)}));
  ASSERT_EQ(list->Count(), 1);
  cat::TCustomFields& fields = list->Items(0)->CustomFields;
  const char* block = ValuesBlockOf(*list->Items(0));
  const char* note = block + 4 + 5 + 4;
  const char* shelf = note + 4 + 4;
  EXPECT_EQ(fields.StoredValue("Kind").data(), block + 4);
  EXPECT_EQ(fields.StoredValue("Note").data(), note);
  EXPECT_EQ(fields.StoredValue("Shelf").data(), shelf);

  fields.SetValue("Note", "other note");
  EXPECT_EQ(fields.GetValue("Note"), "other note");
  EXPECT_EQ(fields.StoredValue("Kind").data(), block + 4);
  EXPECT_EQ(fields.StoredValue("Shelf").data(), shelf);

  fields.SetValue("Extra", "new");
  EXPECT_TRUE(fields.RemoveValue("Kind"));
  EXPECT_FALSE(fields.RemoveValue("Kind"));
  EXPECT_EQ(fields.StoredValue("Shelf").data(), shelf);
  EXPECT_EQ(fields.Tags(), (std::vector<std::string>{"Extra", "Note", "Shelf"}));
  EXPECT_EQ(fields.Count(), 3);

  EXPECT_TRUE(EndsWith(Saved(*list), Record(0, TBytes().Str("new").Str("").Str("other note").Str("top")).Data));
}

// After the load, whatever changes the values or how they are written
// reaches the saved records; the movies that did not change are saved as
// they were read.
TEST(CustomValueViews, EveryChangeAfterTheLoadReachesTheSavedValues) {
  ASSERT_EQ(rt::FormatSettings().DecimalSeparator, '.');
  struct TCase {
    const char* Name;
    void (*Apply)(cat::TMovieList& list);
    // The values blocks the two records are saved with.
    std::vector<std::string> First, Second;
  };
  const TCase cases[] = {
      {"nothing", [](cat::TMovieList&) {}, {"12.500", "note 1"}, {"12.500", "note 2"}},
      {"a value set",
       [](cat::TMovieList& l) { l.Items(0)->CustomFields.SetValue("Note", "changed"); },
       {"12.500", "changed"},
       {"12.500", "note 2"}},
      {"a value set to the bytes it had",
       [](cat::TMovieList& l) { l.Items(0)->CustomFields.SetValue("Note", "note 1"); },
       {"12.500", "note 1"},
       {"12.500", "note 2"}},
      {"a value removed",
       [](cat::TMovieList& l) { l.Items(1)->CustomFields.RemoveValue("Note"); },
       {"12.500", "note 1"},
       {"12.500", ""}},
      {"a value set that normalisation changes",
       [](cat::TMovieList& l) { l.Items(0)->CustomFields.SetValue("Kind", "7"); },
       {"7.000", "note 1"},
       {"12.500", "note 2"}},
      {"the values cleared",
       [](cat::TMovieList& l) { l.Items(0)->CustomFields.Clear(); },
       {"", ""},
       {"12.500", "note 2"}},
      {"a field defined after the load",
       [](cat::TMovieList& l) { l.Items(0)->CustomFields.SetValue("Extra", "new"); },
       {"new", "12.500", "note 1"},
       {"", "12.500", "note 2"}},
      {"a field's type changed",
       [](cat::TMovieList& l) { l.CustomFieldsProperties.Find("Note")->FieldType = cat::ftInteger; },
       {"12.500", ""},
       {"12.500", ""}},
      {"a text field that keeps its values",
       [](cat::TMovieList& l) { l.CustomFieldsProperties.Find("Note")->FieldType = cat::ftText; },
       {"12.500", "note 1"},
       {"12.500", "note 2"}},
      {"the field dropped",
       [](cat::TMovieList& l) { l.CustomFieldsProperties.Delete(l.CustomFieldsProperties.IndexOf("Note")); },
       {"12.500"},
       {"12.500"}},
      {"the conventions of numbers changed",
       [](cat::TMovieList&) {
         rt::TFormatSettings comma = rt::FormatSettings();
         comma.DecimalSeparator = ',';
         rt::UseFormatSettings(comma);
       },
       {"", "note 1"},
       {"", "note 2"}},
  };
  const rt::TFormatSettings own = rt::FormatSettings();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cat::TRef<cat::TMovieList> list = TwoMoviesOfKindAndNote();
    ASSERT_EQ(list->Count(), 2);
    c.Apply(*list);
    const std::vector<std::uint8_t> saved = Saved(*list);
    rt::UseFormatSettings(own);

    TBytes records;
    for (int i = 0; i < 2; ++i) {
      TBytes values;
      for (const std::string& value : i == 0 ? c.First : c.Second) values.Str(value);
      records.Append(Record(i, values));
    }
    EXPECT_TRUE(EndsWith(saved, records.Data));
  }
}

// A movie held past the load it came from keeps its values, whatever the
// list it came from does next.
TEST(CustomValueViews, AMovieHeldPastItsLoadKeepsItsValues) {
  struct TCase {
    const char* Name;
    void (*Then)(cat::TMovieList& list);
  };
  const TCase cases[] = {
      {"the list cleared", [](cat::TMovieList& l) { l.Clear(); }},
      {"another catalog loaded, its values elsewhere",
       [](cat::TMovieList& l) {
         rt::TMemoryStream other(Catalog(Definitions({{"Note", "ftString"}, {"Kind", "ftReal"}}),
                                         {Record(0, TBytes().Str("other note").Str("1.000"))}));
         l.LoadFromStream(other);
         ASSERT_EQ(l.Items(0)->CustomFields.GetValue("Note"), "other note");
       }},
      {"the definitions cleared and defined again",
       [](cat::TMovieList& l) {
         l.CustomFieldsProperties.Clear();
         l.CustomFieldsProperties.AddField("note");
         l.CustomFieldsProperties.AddField("KIND")->FieldType = cat::ftReal;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cat::TRef<cat::TMovieList> list = TwoMoviesOfKindAndNote();
    ASSERT_EQ(list->Count(), 2);
    const cat::TRef<cat::TMovie> held(list->Items(1));
    c.Then(*list);
    EXPECT_EQ(held->CustomFields.GetValue("Kind"), "12.500");
    EXPECT_EQ(held->CustomFields.GetValue("Note"), "note 2");
    EXPECT_EQ(held->CustomFields.Count(), 2);
  }
}

}  // namespace
