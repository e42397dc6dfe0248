// A loaded movie whose record would be written as it was read is saved as
// a copy of those bytes: whatever changed after the load, in any item, must
// still reach the saved file.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalog/movie_list.h"
#include "catalog_layout.h"
#include "runtime/memory_stream.h"

namespace {

using testbytes::TBytes;
using testbytes::TRecordValues;

// Builds three-movie catalogs in memory, loads each into a list, saves it as 4.1 and compares the
// result byte for byte with a catalog assembled from expected values. The first test edits the
// list between load and save; the second puts odd values or an older layout in the input instead.
// The expected bytes never come from the list, so a record copied when it should have been
// rewritten shows up as a difference.
constexpr int Movies = 3;

// A 4.1 catalog of MovieValues, movie 1 (of 0 to 2) as `middle` gives it.
std::vector<std::uint8_t> Catalog(const TRecordValues& middle, int version = 41) {
  // Header, definitions and records must follow in this order. Versions below 40 get no
  // definitions block, so a 35 catalog goes straight from header to records.
  TBytes b = testbytes::Header(version);
  if (version >= 40) b.Append(testbytes::DefinitionsBlock(version));
  for (int i = 0; i < Movies; ++i) b.Append(testbytes::Record(i == 1 ? middle : testbytes::MovieValues(i), version));
  return b.Data;
}

// An entry states one edit twice, on the loaded list and on the plain values, and the two must
// stay in step. The lambdas capture nothing, since they have to convert to these function
// pointers.
struct TChange {
  const char* Name;
  void (*Apply)(cat::TMovieList& list);
  void (*Expect)(TRecordValues& middle);  // what the saved record holds
};

cat::TMovie& Middle(cat::TMovieList& list) { return *list.Items(1); }

const TChange Changes[] = {
    {"nothing", [](cat::TMovieList&) {}, [](TRecordValues&) {}},
    {"a number", [](cat::TMovieList& l) { Middle(l).SetYear(2001); }, [](TRecordValues& v) { v.Year = 2001; }},
    {"the flag", [](cat::TMovieList& l) { Middle(l).SetChecked(0); }, [](TRecordValues& v) { v.Checked = 0; }},
    {"a text of the same length", [](cat::TMovieList& l) { Middle(l).SetDirector("DIRECTOR"); },
     [](TRecordValues& v) { v.Director = "DIRECTOR"; }},
    {"a text set to the same bytes", [](cat::TMovieList& l) { Middle(l).SetDirector(std::string("Director")); },
     [](TRecordValues&) {}},
    {"a text emptied", [](cat::TMovieList& l) { Middle(l).SetComments({}); },
     [](TRecordValues& v) { v.Comments.clear(); }},
    {"texts swapped with the next movie's",
     [](cat::TMovieList& l) {
       // Read before the next line overwrites movie 1's title, or movie 2 would be given its own
       // title back.
       const cat::TFieldText middle = Middle(l).OriginalTitle();
       Middle(l).SetOriginalTitle(l.Items(2)->OriginalTitle());
       l.Items(2)->SetOriginalTitle(middle);
     },
     [](TRecordValues& v) { v.OriginalTitle = "Movie 3"; }},
    {"the picture's bytes, same size",
     [](cat::TMovieList& l) {
       Middle(l).PictureData = std::vector<std::uint8_t>{1, 2, 3};
     },
     [](TRecordValues& v) {
       // PictureSize is left as it is, so this holds only while MovieValues(1) has a three-byte
       // picture.
       v.PictureBytes = {1, 2, 3};
     }},
    {"the picture removed", [](cat::TMovieList& l) { Middle(l).PictureData.reset(); },
     [](TRecordValues& v) {
       v.PictureSize = 0;
       v.PictureBytes.clear();
     }},
    {"a custom value of the same length",
     [](cat::TMovieList& l) { Middle(l).CustomFields.SetValue("Alpha", "VALUE 2"); },
     [](TRecordValues& v) { v.CustomValues = {"VALUE 2"}; }},
};

TEST(UnchangedRecord, EveryChangeAfterTheLoadIsSaved) {
  for (const TChange& change : Changes) {
    SCOPED_TRACE(change.Name);
    const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
    rt::TMemoryStream source(Catalog(testbytes::MovieValues(1)));
    list->LoadFromStream(source);
    ASSERT_EQ(list->Count(), Movies);
    change.Apply(*list);

    rt::TMemoryStream saved;
    list->SaveToStream(saved, 41);
    TRecordValues expected = testbytes::MovieValues(1);
    change.Expect(expected);
    TBytes want = testbytes::Header(41);
    want.Append(testbytes::DefinitionsBlock(41));
    for (int i = 0; i < Movies; ++i) {
      TRecordValues values = i == 1 ? expected : testbytes::MovieValues(i);
      // Expect sees only movie 1, but the swap also changes movie 2, which must end with movie 1's
      // old title, "Movie 2". The match is on the case's name, so the two strings have to be
      // changed together.
      if (i == 2 && std::string(change.Name) == "texts swapped with the next movie's") values.OriginalTitle = "Movie 2";
      want.Append(testbytes::Record(values, 41));
    }
    EXPECT_EQ(saved.Bytes, want.Data);
  }
}

// What a record of another layout, or read with values a write changes,
// becomes: the record as a write lays it out, never the bytes read.
TEST(UnchangedRecord, ARecordAWriteWouldChangeIsWrittenAnew) {
  struct TCase {
    const char* Name;
    int Version;
    void (*Quirk)(TRecordValues& v);
    void (*Written)(TRecordValues& v);
  };
  const TCase cases[] = {
      {"3.5 saved as 4.1", 35, [](TRecordValues&) {}, [](TRecordValues& v) { v.ColorTag = 0; }},
      {"4.0 saved as 4.1", 40, [](TRecordValues&) {}, [](TRecordValues& v) { v.ColorTag = 0; }},
      {"a colour tag past the last", 41, [](TRecordValues& v) { v.ColorTag = 20; },
       [](TRecordValues& v) { v.ColorTag = 7; }},
      {"a negative picture size", 41,
       [](TRecordValues& v) {
         v.PictureSize = -5;
         v.PictureBytes.clear();
       },
       [](TRecordValues& v) { v.PictureSize = 0; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordValues read = testbytes::MovieValues(1);
    c.Quirk(read);
    const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
    rt::TMemoryStream source(Catalog(read, c.Version));
    list->LoadFromStream(source);
    ASSERT_EQ(list->Count(), Movies);

    rt::TMemoryStream saved;
    list->SaveToStream(saved, 41);
    TBytes want = testbytes::Header(41);
    // A 3.5 input brings no definitions, yet the 4.1 file still has the block, so an empty one is
    // expected.
    want.Append(c.Version >= 40 ? testbytes::DefinitionsBlock(41) : testbytes::EmptyDefinitionsBlock());
    for (int i = 0; i < Movies; ++i) {
      TRecordValues values = i == 1 ? read : testbytes::MovieValues(i);
      // Below 41 the layout itself differs, so Written applies to movies 0, 1 and 2; at 41 only
      // movie 1 was read with an odd value. The tag of 20, for instance, becomes 7 in movie 1
      // alone.
      if (c.Version < 41 || i == 1) c.Written(values);
      if (c.Version < 40) values.CustomValues.clear();
      want.Append(testbytes::Record(values, 41));
    }
    EXPECT_EQ(saved.Bytes, want.Data);
  }
}

}  // namespace
