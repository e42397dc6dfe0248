/*
 * Checks how a movie's fields are written and read by numeric index, as text and as integers.
 * Tables of cases drive most tests: the fixture fills a movie with known values, a row writes one
 * field, and the result is compared through the member's getter, GetFieldValue and
 * GetIntFieldValue. Further tests store raw values through the setters to exercise reading alone,
 * and push hostile text through every index from 0 to 255. The movie is shared by the rows of a
 * test, so the table tests refill it before each row.
 */
#include "catalog/fields.h"
#include "catalog/movie.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace {

using cat::TFieldIndex;
using cat::TMovie;

// A member's current value as text, so that one table can name members of
// every type.
using TMemberText = std::string (*)(const TMovie&);

// Field is a pointer to a getter, so each instantiation, such as Member<&TMovie::Year>, is a plain
// function that fits TMemberText and can be stored in a table.
template <auto Field>
std::string Member(const TMovie& movie) {
  const auto value = (movie.*Field)();
  // value is const, so decay_t strips that before the types are compared. Text passes through
  // unchanged and numbers print raw, which is why a date shows here as "45000" and not as
  // "03/15/2023".
  if constexpr (std::is_same_v<std::decay_t<decltype(value)>, cat::TFieldText>) {
    return value;
  } else {
    return std::to_string(value);
  }
}

// Every member away from its default, so that a write which should store a
// default really has to change something.
void Fill(TMovie& movie) {
  movie.SetNumber(1);
  movie.SetMediaLabel("label");
  movie.SetMediaType("type");
  movie.SetSource("source");
  movie.SetDate(40000);
  movie.SetBorrower("borrower");
  movie.SetRating(50);
  movie.SetOriginalTitle("original");
  movie.SetTranslatedTitle("translated");
  movie.SetDirector("director");
  movie.SetProducer("producer");
  movie.SetCountry("country");
  movie.SetCategory("category");
  movie.SetYear(1980);
  movie.SetLength(90);
  movie.SetActors("actors");
  movie.SetURL("url");
  movie.SetDescription("description");
  movie.SetComments("comments");
  movie.SetVideoFormat("video");
  movie.SetVideoBitrate(1000);
  movie.SetAudioFormat("audio");
  movie.SetAudioBitrate(128);
  movie.SetResolution("resolution");
  movie.SetFramerate("framerate");
  movie.SetLanguages("languages");
  movie.SetSubtitles("subtitles");
  movie.SetSize("size");
  movie.SetDisks(2);
  // Any nonzero byte reads as "True", but writing "True" stores 1. Starting from 2 lets the member
  // check see that the write really happened.
  movie.SetChecked(2);
  movie.SetColorTag(3);
  movie.SetPicture("picture.jpg");
}

// Supplies each test with a filled movie and the definitions it was created with.
class MovieFieldsTest : public ::testing::Test {
protected:
  MovieFieldsTest() : Movie(TMovie::Create(&Definitions)) { Fill(*Movie); }

  // Takes a snapshot of every indexed field as text, so that two snapshots can be compared to find
  // side effects of a write. Picture has no index in the tables and is not covered.
  std::array<std::string, cat::FieldCount> AllTexts() {
    std::array<std::string, cat::FieldCount> texts;
    for (int index = 0; index < cat::FieldCount; ++index)
      texts[index] = Movie->GetFieldValue(static_cast<TFieldIndex>(index));
    return texts;
  }

  // Must stay declared before Movie: the constructor passes its address to Create, and members are
  // destroyed in reverse order, so the definitions outlive the movie.
  cat::TCustomFieldsProperties Definitions;
  cat::TRef<TMovie> Movie;
};

// One write and what must follow from it. ExpectedMember is the raw stored value and ExpectedText
// the formatted one: writing "75" to Rating stores 75 and reads as "7.5". ExpectedInt is -1 for
// text fields, for Checked and for indexes without a member, even when the text is a number, as
// with "5" in MediaLabel.
struct TFieldCase {
  const char* Name;
  TFieldIndex Index;
  std::string Value;
  TMemberText MemberText;  // nullptr: the index has no member
  std::string ExpectedMember;
  std::string ExpectedText;
  std::int32_t ExpectedInt;
};

// Expects a movie that was just filled. Rows without a member skip the getter but must still read
// back as "" and -1, which shows that the write was ignored.
void CheckCase(TMovie& movie, const TFieldCase& row) {
  movie.SetFieldValue(row.Index, row.Value);
  if (row.MemberText != nullptr) {
    EXPECT_EQ(row.MemberText(movie), row.ExpectedMember);
  }
  EXPECT_EQ(movie.GetFieldValue(row.Index), row.ExpectedText);
  EXPECT_EQ(movie.GetIntFieldValue(row.Index), row.ExpectedInt);
}

// Every index once, with its name; nothing else may change.
const TFieldCase EveryField[] = {
    {"Number", 0, "42", Member<&TMovie::Number>, "42", "42", 42},
    {"Checked", 1, "True", Member<&TMovie::Checked>, "1", "True", -1},
    {"MediaLabel", 2, "DVD 7", Member<&TMovie::MediaLabel>, "DVD 7", "DVD 7", -1},
    {"MediaType", 3, "Blu-ray", Member<&TMovie::MediaType>, "Blu-ray", "Blu-ray", -1},
    {"Source", 4, "Shop", Member<&TMovie::Source>, "Shop", "Shop", -1},
    {"Date", 5, "03/15/2023", Member<&TMovie::Date>, "45000", "03/15/2023", 45000},
    {"Borrower", 6, "Ann", Member<&TMovie::Borrower>, "Ann", "Ann", -1},
    {"Rating", 7, "75", Member<&TMovie::Rating>, "75", "7.5", 75},
    {"OriginalTitle", 8, "Le Film", Member<&TMovie::OriginalTitle>, "Le Film", "Le Film", -1},
    {"TranslatedTitle", 9, "The Film", Member<&TMovie::TranslatedTitle>, "The Film", "The Film", -1},
    {"FormattedTitle", 10, "ignored", nullptr, "", "", -1},
    {"Director", 11, "Dee", Member<&TMovie::Director>, "Dee", "Dee", -1},
    {"Producer", 12, "Pro", Member<&TMovie::Producer>, "Pro", "Pro", -1},
    {"Country", 13, "FR", Member<&TMovie::Country>, "FR", "FR", -1},
    {"Category", 14, "Drama", Member<&TMovie::Category>, "Drama", "Drama", -1},
    {"Year", 15, "1999", Member<&TMovie::Year>, "1999", "1999", 1999},
    {"Length", 16, "104", Member<&TMovie::Length>, "104", "104", 104},
    {"Actors", 17, "A, B", Member<&TMovie::Actors>, "A, B", "A, B", -1},
    {"URL", 18, "http://example.org/", Member<&TMovie::URL>, "http://example.org/", "http://example.org/", -1},
    {"Description", 19, "line 1\r\nline 2", Member<&TMovie::Description>, "line 1\r\nline 2", "line 1\r\nline 2", -1},
    {"Comments", 20, " spaced ", Member<&TMovie::Comments>, " spaced ", " spaced ", -1},
    {"VideoFormat", 21, "MPEG-4", Member<&TMovie::VideoFormat>, "MPEG-4", "MPEG-4", -1},
    {"VideoBitrate", 22, "$400", Member<&TMovie::VideoBitrate>, "1024", "1024", 1024},
    {"AudioFormat", 23, "AAC", Member<&TMovie::AudioFormat>, "AAC", "AAC", -1},
    {"AudioBitrate", 24, "192", Member<&TMovie::AudioBitrate>, "192", "192", 192},
    {"Resolution", 25, "1920x1080", Member<&TMovie::Resolution>, "1920x1080", "1920x1080", -1},
    {"Framerate", 26, "25", Member<&TMovie::Framerate>, "25", "25", -1},
    {"Languages", 27, "en, fr", Member<&TMovie::Languages>, "en, fr", "en, fr", -1},
    {"Subtitles", 28, "de", Member<&TMovie::Subtitles>, "de", "de", -1},
    {"Size", 29, "4.7 GB", Member<&TMovie::Size>, "4.7 GB", "4.7 GB", -1},
    {"Disks", 30, "3", Member<&TMovie::Disks>, "3", "3", 3},
    {"ColorTag", 31, "12", Member<&TMovie::ColorTag>, "12", "12", 12},
    {"index 32", 32, "ignored", nullptr, "", "", -1},
    {"index 255", 255, "ignored", nullptr, "", "", -1},
};

// Compares all fields before and after each write, so a setter wired to the wrong index fails
// twice: its own value is missing and another field has changed.
TEST_F(MovieFieldsTest, EachIndexReachesItsOwnMemberOnly) {
  for (const TFieldCase& row : EveryField) {
    SCOPED_TRACE(row.Name);
    // Restores the starting values, since the previous row's write is still in the shared movie.
    Fill(*Movie);
    const auto before = AllTexts();
    CheckCase(*Movie, row);

    const auto after = AllTexts();
    for (int index = 0; index < cat::FieldCount; ++index) {
      // The written index is left out because its text may change. For a row whose index is
      // FieldCount or more nothing is left out, so the write must change no field at all.
      if (index != row.Index) {
        EXPECT_EQ(after[index], before[index]) << "index " << index << " changed";
      }
    }
    // No index in the snapshots shows the picture name, so its getter is checked directly.
    EXPECT_EQ(Movie->Picture(), "picture.jpg");
    // Keeps indexes such as 255 from reading past the end of the name table.
    if (row.Index < cat::FieldCount) {
      EXPECT_EQ(cat::FieldNames[row.Index], row.Name);
    }
  }
}

// Text that is not a number stores -1 in Rating, Year and Disks, but 0 in Number, Date and
// ColorTag. Numbers may be hex after a dollar sign ("$4B" is 4 * 16 + 11 = 75) and may have
// leading but not trailing spaces. ColorTag keeps the remainder of a division by 13 with the sign
// of the input: 27 = 2 * 13 + 1 gives 1, -27 gives -1 and 13 gives 0. Dates count days from
// 12/30/1899, so 12/31/1899 is 1, while day 0 itself reads as empty.
const TFieldCase EdgeCases[] = {
    {"ColorTag 27 wraps", 31, "27", Member<&TMovie::ColorTag>, "1", "1", 1},
    {"ColorTag -27 keeps its sign", 31, "-27", Member<&TMovie::ColorTag>, "-1", "-1", -1},
    {"ColorTag 13 wraps to 0", 31, "13", Member<&TMovie::ColorTag>, "0", "0", 0},
    {"ColorTag hex all ones", 31, "$FFFFFFFF", Member<&TMovie::ColorTag>, "-1", "-1", -1},
    {"ColorTag no number", 31, "abc", Member<&TMovie::ColorTag>, "0", "0", 0},
    {"Rating empty", 7, "", Member<&TMovie::Rating>, "-1", "", -1},
    {"Rating hex", 7, "$4B", Member<&TMovie::Rating>, "75", "7.5", 75},
    {"Rating leading space", 7, " 75", Member<&TMovie::Rating>, "75", "7.5", 75},
    {"Rating trailing space", 7, "75 ", Member<&TMovie::Rating>, "-1", "", -1},
    {"Rating decimal text", 7, "7.5", Member<&TMovie::Rating>, "-1", "", -1},
    {"Rating negative tenths", 7, "-5", Member<&TMovie::Rating>, "-5", "-0.5", -5},
    {"Rating zero", 7, "0", Member<&TMovie::Rating>, "0", "0.0", 0},
    {"Checked from -1", 1, "-1", Member<&TMovie::Checked>, "0", "False", -1},
    {"Checked from 0", 1, "0", Member<&TMovie::Checked>, "0", "False", -1},
    {"Checked from false in any case", 1, "fALSE", Member<&TMovie::Checked>, "0", "False", -1},
    {"Checked from empty", 1, "", Member<&TMovie::Checked>, "0", "False", -1},
    {"Checked from yes", 1, "yes", Member<&TMovie::Checked>, "1", "True", -1},
    {"Year no number", 15, "abc", Member<&TMovie::Year>, "-1", "", -1},
    {"Year -1 is none", 15, "-1", Member<&TMovie::Year>, "-1", "", -1},
    {"Year -2 is a value", 15, "-2", Member<&TMovie::Year>, "-2", "-2", -2},
    {"Disks empty", 30, "", Member<&TMovie::Disks>, "-1", "", -1},
    {"Number no number", 0, "abc", Member<&TMovie::Number>, "0", "0", 0},
    {"Number lowest", 0, "-2147483648", Member<&TMovie::Number>, "-2147483648", "-2147483648",
     std::numeric_limits<std::int32_t>::min()},
    {"Date empty", 5, "", Member<&TMovie::Date>, "0", "", 0},
    {"Date no date", 5, "abc", Member<&TMovie::Date>, "0", "", 0},
    {"Date invalid day", 5, "02/30/2023", Member<&TMovie::Date>, "0", "", 0},
    {"Date first day after day 0", 5, "12/31/1899", Member<&TMovie::Date>, "1", "12/31/1899", 1},
    {"Date day 0 reads empty", 5, "12/30/1899", Member<&TMovie::Date>, "0", "", 0},
    {"MediaLabel numeric text", 2, "5", Member<&TMovie::MediaLabel>, "5", "5", -1},
    {"MediaLabel emptied", 2, "", Member<&TMovie::MediaLabel>, "", "", -1},
};

TEST_F(MovieFieldsTest, ConversionsAndDefaults) {
  for (const TFieldCase& row : EdgeCases) {
    SCOPED_TRACE(row.Name);
    // Filling first matters for rows that end at a default: without it, "Rating empty" could pass
    // on a movie whose rating was never written.
    Fill(*Movie);
    CheckCase(*Movie, row);
  }
}

// The typed setters store values as given, without the conversions of SetFieldValue, so these rows
// show what reading does by itself. A ColorTag of 27 reads as "27", which places the reduction to
// 1 in the write, and a negative date reads as empty. Year 0 still reads as "0", because only -1
// means no year.
TEST_F(MovieFieldsTest, ReadsStoredValuesWithoutSetting) {
  struct TReadCase {
    const char* Name;
    // A lambda without captures converts to this plain function pointer, so each row can carry its
    // own setter call.
    void (*Store)(TMovie&);
    TFieldIndex Index;
    std::string ExpectedText;
  };
  const TReadCase cases[] = {
      {"negative date", [](TMovie& m) { m.SetDate(-5); }, 5, ""},
      {"unreduced ColorTag", [](TMovie& m) { m.SetColorTag(27); }, 31, "27"},
      {"Checked byte 2", [](TMovie& m) { m.SetChecked(2); }, 1, "True"},
      {"Checked byte 0", [](TMovie& m) { m.SetChecked(0); }, 1, "False"},
      {"Year 0", [](TMovie& m) { m.SetYear(0); }, 15, "0"},
      {"Rating -11", [](TMovie& m) { m.SetRating(-11); }, 7, "-1.1"},
  };
  for (const TReadCase& row : cases) {
    SCOPED_TRACE(row.Name);
    Fill(*Movie);
    row.Store(*Movie);
    EXPECT_EQ(Movie->GetFieldValue(row.Index), row.ExpectedText);
  }
}

TEST_F(MovieFieldsTest, NoIndexFailsWhateverTheValue) {
  // Covers empty text, plain letters, a decimal number beyond 64 bits, nine hex digits where 32
  // bits hold eight, bytes that are not valid UTF-8, a sign without digits, and a very long run of
  // digits.
  const std::string values[] = {"",         "abc", "99999999999999999999", "$FFFFFFFFF",
                                "\xff\xfe", "-",   std::string(10000, '9')};
  // The counter is an int, so it can reach 256 and end the loop whatever the width of TFieldIndex.
  for (int index = 0; index <= 255; ++index) {
    SCOPED_TRACE(index);
    const auto fieldIndex = static_cast<TFieldIndex>(index);
    for (const std::string& value : values) {
      // Values pile up in the movie from one index to the next; only the absence of exceptions is
      // checked here, so no refill is needed.
      EXPECT_NO_THROW(Movie->SetFieldValue(fieldIndex, value));
      EXPECT_NO_THROW(Movie->GetFieldValue(fieldIndex));
    }
  }
  // Extreme stored numbers still read.
  for (const std::int32_t extreme :
       {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(extreme);
    // Stored through the setters, so the extremes reach the date and rating formatting behind
    // indexes 5 and 7 unconverted. The lowest 32-bit value is the awkward one, as its negation
    // does not fit in 32 bits.
    Movie->SetDate(extreme);
    Movie->SetRating(extreme);
    EXPECT_NO_THROW(Movie->GetFieldValue(5));
    EXPECT_NO_THROW(Movie->GetFieldValue(7));
  }
}

}  // namespace
