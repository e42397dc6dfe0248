/*
 * Checks how a single movie record is read, held and written. Record turns a set of plain values
 * into the bytes of a given version; a test reads those bytes into a movie and compares each item
 * with ExpectHolds, or fills a movie and compares what it writes with Record's bytes. Reading is
 * tried in four ways that must agree, and two of them can leave the movie's texts lying in a
 * buffer outside it, so the buffer or store has to outlive the movie. The fixture's two custom
 * field definitions are shared by the movies of a test, and their order fixes which custom value
 * belongs to which tag.
 */
#include "catalog/movie.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "catalog/movie_store.h"
#include "catalog_layout.h"
#include "runtime/block_reader.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "support/picture_bytes.h"

namespace {

using cat::TMovie;
using cat::TRef;
using testbytes::Record;
using testbytes::SampleValues;
using testbytes::TRecordValues;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The catalog's definitions every record of these tests carries values for.
class MovieRecordTest : public ::testing::Test {
protected:
  // Alpha has to be added before Beta: Fill and ExpectHolds take value 0 for Alpha and value 1 for
  // Beta, and the byte comparisons depend on the same order.
  MovieRecordTest() {
    Definitions.AddField("Alpha");
    Definitions.AddField("Beta");
  }
  TRef<TMovie> NewMovie() { return TRef<TMovie>(TMovie::Create(&Definitions)); }

  // Movies keep a pointer to this object and not a copy, so it must outlive them. As a fixture
  // member it lasts for the whole test body, and each test gets a new one.
  cat::TCustomFieldsProperties Definitions;
};

// Sets a movie through its setters, so that a write can be compared with Record for the same
// values.
void Fill(TMovie& movie, const TRecordValues& v) {
  movie.SetNumber(v.Number);
  movie.SetDate(v.Date);
  movie.SetRating(v.Rating);
  movie.SetYear(v.Year);
  movie.SetLength(v.Length);
  movie.SetVideoBitrate(v.VideoBitrate);
  movie.SetAudioBitrate(v.AudioBitrate);
  movie.SetDisks(v.Disks);
  movie.SetColorTag(v.ColorTag);
  movie.SetChecked(v.Checked);
  movie.SetMediaLabel(v.MediaLabel);
  movie.SetMediaType(v.MediaType);
  movie.SetSource(v.Source);
  movie.SetBorrower(v.Borrower);
  movie.SetOriginalTitle(v.OriginalTitle);
  movie.SetTranslatedTitle(v.TranslatedTitle);
  movie.SetDirector(v.Director);
  movie.SetProducer(v.Producer);
  movie.SetCountry(v.Country);
  movie.SetCategory(v.Category);
  movie.SetActors(v.Actors);
  movie.SetURL(v.URL);
  movie.SetDescription(v.Description);
  movie.SetComments(v.Comments);
  movie.SetVideoFormat(v.VideoFormat);
  movie.SetAudioFormat(v.AudioFormat);
  movie.SetResolution(v.Resolution);
  movie.SetFramerate(v.Framerate);
  movie.SetLanguages(v.Languages);
  movie.SetSubtitles(v.Subtitles);
  movie.SetSize(v.Size);
  movie.SetPicture(v.Picture);
  // PictureSize only decides whether there is a picture; the movie gets the bytes alone. For a
  // byte comparison after a write, the size in `v` must therefore match PictureBytes. At zero or
  // below PictureData is left untouched.
  if (v.PictureSize > 0) movie.PictureData = v.PictureBytes;
  const char* tags[] = {"Alpha", "Beta"};
  // At most two custom values fit, since the index also picks from the two tags. An empty vector
  // sets none.
  for (std::size_t i = 0; i < v.CustomValues.size(); ++i) movie.CustomFields.SetValue(tags[i], v.CustomValues[i]);
}

// Compares every item, so a value that slipped into a neighbouring field is noticed too.
// CustomValues must be empty or hold two entries, because entry 1 is read whenever the vector is
// not empty.
void ExpectHolds(const TMovie& movie, const TRecordValues& v) {
  EXPECT_EQ(movie.Number(), v.Number);
  EXPECT_EQ(movie.Date(), v.Date);
  EXPECT_EQ(movie.Rating(), v.Rating);
  EXPECT_EQ(movie.Year(), v.Year);
  EXPECT_EQ(movie.Length(), v.Length);
  EXPECT_EQ(movie.VideoBitrate(), v.VideoBitrate);
  EXPECT_EQ(movie.AudioBitrate(), v.AudioBitrate);
  EXPECT_EQ(movie.Disks(), v.Disks);
  EXPECT_EQ(movie.ColorTag(), v.ColorTag);
  EXPECT_EQ(movie.Checked(), v.Checked);
  EXPECT_EQ(movie.MediaLabel(), v.MediaLabel);
  EXPECT_EQ(movie.MediaType(), v.MediaType);
  EXPECT_EQ(movie.Source(), v.Source);
  EXPECT_EQ(movie.Borrower(), v.Borrower);
  EXPECT_EQ(movie.OriginalTitle(), v.OriginalTitle);
  EXPECT_EQ(movie.TranslatedTitle(), v.TranslatedTitle);
  EXPECT_EQ(movie.Director(), v.Director);
  EXPECT_EQ(movie.Producer(), v.Producer);
  EXPECT_EQ(movie.Country(), v.Country);
  EXPECT_EQ(movie.Category(), v.Category);
  EXPECT_EQ(movie.Actors(), v.Actors);
  EXPECT_EQ(movie.URL(), v.URL);
  EXPECT_EQ(movie.Description(), v.Description);
  EXPECT_EQ(movie.Comments(), v.Comments);
  EXPECT_EQ(movie.VideoFormat(), v.VideoFormat);
  EXPECT_EQ(movie.AudioFormat(), v.AudioFormat);
  EXPECT_EQ(movie.Resolution(), v.Resolution);
  EXPECT_EQ(movie.Framerate(), v.Framerate);
  EXPECT_EQ(movie.Languages(), v.Languages);
  EXPECT_EQ(movie.Subtitles(), v.Subtitles);
  EXPECT_EQ(movie.Size(), v.Size);
  EXPECT_EQ(movie.Picture(), v.Picture);
  if (v.PictureSize > 0) {
    // A failed ASSERT returns from this helper only, not from the calling test. It keeps the bytes
    // of an absent picture from being looked at; the custom values below are then not compared
    // either.
    ASSERT_TRUE(movie.PictureData.has_value());
    EXPECT_EQ(support::PictureBytes(movie.PictureData), v.PictureBytes);
  } else {
    EXPECT_FALSE(movie.PictureData.has_value());
  }
  EXPECT_EQ(movie.CustomFields.GetValue("Alpha"), v.CustomValues.empty() ? "" : v.CustomValues[0]);
  EXPECT_EQ(movie.CustomFields.GetValue("Beta"), v.CustomValues.empty() ? "" : v.CustomValues[1]);
}

// One row of the reading table. Store changes the sample before it is turned into bytes, and
// Expect then changes a copy of that result, so Expect only has to name what reading converts.
// Both are plain function pointers, which lambdas fit as long as they capture nothing.
struct TReadCase {
  const char* Name;
  int Version;
  void (*Store)(TRecordValues&);   // how the record in the file differs from the sample
  void (*Expect)(TRecordValues&);  // what reading makes of that
};

// As Store it leaves the sample as it is; as Expect it means that the value comes back just as
// stored.
void Unchanged(TRecordValues&) {}

// Ratings before 35 are multiplied by ten, except -1, which stays; -2 does become -20. The product
// wraps at 32 bits: 2147483647 times 10 is 5 times 2^32 less 10, which leaves -10. Colour tags are
// reduced to the remainder of a division by 13 that keeps the sign: 27 gives 1, -14 gives -1, 13
// gives 0, and the minimum, -2147483648, gives -11, as 13 times 165191049 is 2147483637.
const TReadCase ReadCases[] = {
    {"3.1 rating in points", 31, [](TRecordValues& v) { v.Rating = 7; }, [](TRecordValues& v) { v.Rating = 70; }},
    {"3.1 no rating", 31, [](TRecordValues& v) { v.Rating = -1; }, Unchanged},
    {"3.1 huge rating wraps", 31, [](TRecordValues& v) { v.Rating = std::numeric_limits<std::int32_t>::max(); },
     [](TRecordValues& v) { v.Rating = -10; }},
    {"3.3 rating in points", 33, [](TRecordValues& v) { v.Rating = 8; }, [](TRecordValues& v) { v.Rating = 80; }},
    {"3.3 no rating", 33, [](TRecordValues& v) { v.Rating = -1; }, Unchanged},
    {"3.3 negative rating", 33, [](TRecordValues& v) { v.Rating = -2; }, [](TRecordValues& v) { v.Rating = -20; }},
    {"3.5 rating in tenths", 35, Unchanged, Unchanged},
    {"3.5 checked byte 2", 35, [](TRecordValues& v) { v.Checked = 2; }, Unchanged},
    {"3.5 linked picture", 35,
     [](TRecordValues& v) {
       // A picture name with a size of zero: the name must be kept while PictureData stays absent.
       v.Picture = "pictures/a.jpg";
       v.PictureSize = 0;
       v.PictureBytes = {};
     },
     Unchanged},
    {"4.0 custom values", 40, Unchanged, Unchanged},
    {"4.0 negative picture size", 40,
     [](TRecordValues& v) {
       // No picture bytes are stored here. A reader that took the negative size for a length to
       // read or skip would not stop at the end of the record, where ReadRecord checks the
       // position.
       v.PictureSize = -5;
       v.PictureBytes = {};
     },
     Unchanged},
    {"4.1 colour tag kept", 41, Unchanged, Unchanged},
    {"4.1 colour tag 27", 41, [](TRecordValues& v) { v.ColorTag = 27; }, [](TRecordValues& v) { v.ColorTag = 1; }},
    {"4.1 colour tag -14", 41, [](TRecordValues& v) { v.ColorTag = -14; }, [](TRecordValues& v) { v.ColorTag = -1; }},
    {"4.1 colour tag 13", 41, [](TRecordValues& v) { v.ColorTag = 13; }, [](TRecordValues& v) { v.ColorTag = 0; }},
    {"4.1 colour tag -1", 41, [](TRecordValues& v) { v.ColorTag = -1; }, Unchanged},
    {"4.1 colour tag minimum", 41, [](TRecordValues& v) { v.ColorTag = std::numeric_limits<std::int32_t>::min(); },
     [](TRecordValues& v) { v.ColorTag = -11; }},
    // Versions between the known ones read as the one below them.
    {"32 as 3.1: rating in points", 32, [](TRecordValues& v) { v.Rating = 7; },
     [](TRecordValues& v) { v.Rating = 70; }},
    {"34 as 3.3: rating in points", 34, [](TRecordValues& v) { v.Rating = 8; },
     [](TRecordValues& v) { v.Rating = 80; }},
    {"39 as 3.5: no custom values", 39, Unchanged, Unchanged},
    {"99 as 4.1: colour tag 27", 99, [](TRecordValues& v) { v.ColorTag = 27; },
     [](TRecordValues& v) { v.ColorTag = 1; }},
};

// The ways a record is read: from a stream item by item, and from a block
// reader that holds the bytes whole (texts viewed in place) or reads them
// in blocks of 16 bytes, smaller than the leading numbers; and as a load
// reads it, into the file's bytes in a store, where a movie placed in the
// store reads its values from the record until one is set.
enum class TSource { Stream, WholeBytes, SmallBlocks, Store };
// The tests trace a way by its number in this order, 0 for Stream up to 3 for Store. A new way has
// to be added here as well as to the switch in ReadRecord, or no test would run it.
constexpr TSource EverySource[] = {TSource::Stream, TSource::WholeBytes, TSource::SmallBlocks, TSource::Store};

// A movie to read with `source`: placed in `store` for TSource::Store.
TRef<TMovie> MovieFor(TSource source, cat::TMovieStore& store, cat::TCustomFieldsProperties& definitions) {
  // The same store has to be passed on to ReadRecord, which puts the record's bytes into it. For
  // the other ways the store stays unused.
  return TRef<TMovie>(source == TSource::Store ? TMovie::CreateIn(store, &definitions) : TMovie::Create(&definitions));
}

// `whole`: where a reader given the bytes whole reads them to, for as long
// as the movie's texts are looked at; `store` holds the file's bytes for
// TSource::Store.
void ReadRecord(TMovie& movie, TSource source, const std::vector<std::uint8_t>& bytes, int version,
                cat::TCustomFieldsProperties& definitions, std::vector<std::uint8_t>& whole, cat::TMovieStore& store) {
  rt::TMemoryStream stream(bytes);
  // Sized before a reader is built on it, because a later resize could move the buffer and leave
  // the texts viewed in it pointing at freed memory.
  whole.resize(bytes.size());
  switch (source) {
    case TSource::Store: {
      // The record alone plays the part of the whole file, so its size is both the room asked of
      // the store and the length the reader may deliver.
      rt::TBlockReader reader(stream, store.FileBytes(bytes.size(), version), bytes.size());
      movie.ReadFromBlocks(reader, version, definitions.ValueLayout(), nullptr);
      // Bytes left over would mean that an item was skipped or read too short, which the values
      // alone might not show.
      EXPECT_EQ(reader.Position(), reader.Size()) << "the whole record is consumed";
      break;
    }
    case TSource::Stream:
      movie.ReadFromStream(stream, version);
      EXPECT_EQ(stream.Position(), stream.Size()) << "the whole record is consumed";
      break;
    case TSource::WholeBytes: {
      rt::TBlockReader reader(stream, whole.data(), whole.size());
      movie.ReadFromBlocks(reader, version, definitions.ValueLayout(), nullptr);
      EXPECT_EQ(reader.Position(), reader.Size()) << "the whole record is consumed";
      break;
    }
    case TSource::SmallBlocks: {
      // In version 41 the nine leading numbers take 36 bytes and so spread over three blocks;
      // texts longer than a block have to be put together from several.
      rt::TBlockReader reader(stream, 16);
      movie.ReadFromBlocks(reader, version, definitions.ValueLayout(), nullptr);
      EXPECT_EQ(reader.Position(), reader.Size()) << "the whole record is consumed";
      break;
    }
  }
}

TEST_F(MovieRecordTest, ReadsEveryItemOfEachVersion) {
  for (const TReadCase& row : ReadCases) {
    SCOPED_TRACE(row.Name);
    TRecordValues stored = SampleValues();
    stored.CustomValues = {"first", "second"};
    row.Store(stored);
    const std::vector<std::uint8_t> bytes = Record(stored, row.Version).Data;

    // Copied after Store has run, so a value the row changed is expected back as changed unless
    // Expect says otherwise. The version rules that follow come last and override both.
    TRecordValues expected = stored;
    row.Expect(expected);
    // Items the version does not carry keep a fresh movie's values.
    if (row.Version < 41) expected.ColorTag = 0;
    if (row.Version < 33) expected.MediaType = expected.Source = "";
    if (row.Version < 40) expected.CustomValues = {};

    for (const TSource source : EverySource) {
      SCOPED_TRACE(static_cast<int>(source));
      // Declared before the movie and so destroyed after it, which keeps the texts viewed in it
      // valid to the end of the pass.
      std::vector<std::uint8_t> whole;
      const TRef<cat::TMovieStore> store(cat::TMovieStore::Create());
      TRef<TMovie> movie = MovieFor(source, *store, Definitions);
      ReadRecord(*movie, source, bytes, row.Version, Definitions, whole, *store);
      ExpectHolds(*movie, expected);
      // Setting one value gives the movie a copy of them all.
      movie->SetYear(expected.Year);
      // The year is set to the value it already had, so the same expectations hold again, now
      // against the movie's own copy.
      ExpectHolds(*movie, expected);
    }
  }
}

// A text whose length is below zero, which no writer writes, carries no
// bytes: it reads as the empty text, the texts after it as they are, and a
// write gives it as empty.
TEST_F(MovieRecordTest, ATextOfNegativeLengthReadsAsEmptyAndIsWrittenSo) {
  TRecordValues values = SampleValues();
  values.CustomValues = {"first", "second"};
  // An empty Borrower is stored as a length of zero and no bytes, so its length can be overwritten
  // without moving what follows.
  values.Borrower = "";
  std::vector<std::uint8_t> bytes = Record(values, 41).Data;
  // Nine numbers and the Checked byte, then the three texts before Borrower.
  const std::size_t borrower =
      9 * 4 + 1 + 4 + values.MediaLabel.size() + 4 + values.MediaType.size() + 4 + values.Source.size();
  // The offset is 37 bytes for the numbers and the Checked byte, plus 4 and the text's size for
  // each of three texts: sizes of 3, 2 and 5 would give 37 + 7 + 6 + 9 = 59. A zero byte here fits
  // the empty text's length.
  ASSERT_EQ(bytes[borrower], 0);
  // All four bytes are the same, so byte order does not matter: the length becomes 0xF9F9F9F9,
  // which is -101058055 as a signed number.
  for (std::size_t i = 0; i < 4; ++i) bytes[borrower + i] = 0xF9;  // -7

  for (const TSource source : EverySource) {
    SCOPED_TRACE(static_cast<int>(source));
    std::vector<std::uint8_t> whole;
    const TRef<cat::TMovieStore> store(cat::TMovieStore::Create());
    TRef<TMovie> movie = MovieFor(source, *store, Definitions);
    ReadRecord(*movie, source, bytes, 41, Definitions, whole, *store);
    ExpectHolds(*movie, values);
    rt::TMemoryStream out;
    movie->WriteToStream(out, 41);
    // The negative length is not carried through: the output equals the record as it was before
    // the four bytes were changed.
    EXPECT_EQ(out.Bytes, Record(values, 41).Data);
  }
}

// A text handed out keeps its bytes when the movie's text is set again,
// whether the movie owns its texts or reads them from its store.
TEST_F(MovieRecordTest, ATextReadKeepsItsBytesWhenTheMovieChanges) {
  const std::vector<std::uint8_t> bytes = Record(SampleValues(), 35).Data;
  for (const TSource source : EverySource) {
    SCOPED_TRACE(static_cast<int>(source));
    std::vector<std::uint8_t> whole;
    const TRef<cat::TMovieStore> store(cat::TMovieStore::Create());
    TRef<TMovie> movie = MovieFor(source, *store, Definitions);
    ReadRecord(*movie, source, bytes, 35, Definitions, whole, *store);
    // Two texts are held across a change. This one comes from the bytes just read and the next one
    // from a setter, so neither kind of storage may be overwritten or freed while a text taken
    // from it is in use.
    const cat::TFieldText read = movie->Description();
    movie->SetDescription("first");
    const cat::TFieldText set = movie->Description();
    movie->SetDescription("second");
    EXPECT_EQ(read, "Description");
    EXPECT_EQ(set, "first");
    EXPECT_EQ(movie->Description(), "second");
  }
}

TEST_F(MovieRecordTest, WritesTheLayoutOfTheVersionItMapsTo) {
  struct TWriteCase {
    int Version;
    int Layout;
  };
  // Versions below 40 are written in the layout of 35, even 31 and 33, which can be read in their
  // own layout. The rating is therefore written as the movie holds it and never turned back into
  // points.
  for (const TWriteCase& row : {TWriteCase{35, 35}, {33, 35}, {31, 35}, {12, 35}, {40, 40}, {41, 41}, {99, 41}}) {
    SCOPED_TRACE(row.Version);
    TRecordValues values = SampleValues();
    values.CustomValues = {"first", "second"};
    TRef<TMovie> movie = NewMovie();
    Fill(*movie, values);

    rt::TMemoryStream stream;
    movie->WriteToStream(stream, row.Version);
    EXPECT_EQ(stream.Bytes, Record(values, row.Layout).Data);
  }
}

TEST_F(MovieRecordTest, AFreshMovieWritesAnEmptyRecord) {
  TRecordValues empty{};
  // The fixture has two definitions, and a value is written for each of them even when none was
  // set.
  empty.CustomValues = {"", ""};
  rt::TMemoryStream stream;
  NewMovie()->WriteToStream(stream, 41);
  EXPECT_EQ(stream.Bytes, Record(empty, 41).Data);
  EXPECT_EQ(NewMovie()->CustomFields.Properties, &Definitions);
}

// Nothing is converted on the way through, the Checked byte included.
TEST_F(MovieRecordTest, ReadingAndWritingAgainGivesTheSameBytes) {
  // Only versions that are written in their own layout can give the same bytes back; 31 and 33
  // would come out as 35.
  for (const int version : {35, 40, 41}) {
    SCOPED_TRACE(version);
    TRecordValues values = SampleValues();
    values.Checked = 2;
    // The rule for older versions would turn this into -50.
    values.Rating = -5;
    values.CustomValues = {"first", ""};
    const std::vector<std::uint8_t> bytes = Record(values, version).Data;
    rt::TMemoryStream in(bytes);
    TRef<TMovie> movie = NewMovie();
    movie->ReadFromStream(in, version);

    rt::TMemoryStream out;
    movie->WriteToStream(out, version);
    EXPECT_EQ(out.Bytes, bytes);
  }
}

TEST_F(MovieRecordTest, ARecordOf31WrittenAs41GainsTheNewItems) {
  TRecordValues stored = SampleValues();
  stored.Rating = 7;
  rt::TMemoryStream in(Record(stored, 31).Data);
  TRef<TMovie> movie = NewMovie();
  movie->ReadFromStream(in, 31);

  TRecordValues expected = stored;
  expected.Rating = 70;
  expected.MediaType = expected.Source = "";
  expected.ColorTag = 0;
  // The record brought no custom values, but the movie knows two definitions, so two empty values
  // are written.
  expected.CustomValues = {"", ""};
  rt::TMemoryStream out;
  movie->WriteToStream(out, 41);
  EXPECT_EQ(out.Bytes, Record(expected, 41).Data);
}

TEST_F(MovieRecordTest, ASizeOfZeroOrBelowKeepsThePictureBytesThatWereThere) {
  for (const std::int32_t size : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(size);
    TRecordValues stored = SampleValues();
    stored.PictureSize = size;
    stored.PictureBytes = {};
    rt::TMemoryStream stream(Record(stored, 35).Data);
    TRef<TMovie> movie = NewMovie();
    // Reading does not clear PictureData first. A movie that is read into a second time would keep
    // its earlier picture if the new record has none.
    movie->PictureData = std::vector<std::uint8_t>{7, 8};
    movie->ReadFromStream(stream, 35);
    ASSERT_TRUE(movie->PictureData.has_value());
    EXPECT_EQ(support::PictureBytes(movie->PictureData), (std::vector<std::uint8_t>{7, 8}));
  }
}

TEST_F(MovieRecordTest, AnEmptyPictureBufferIsWrittenAsNoPicture) {
  TRef<TMovie> movie = NewMovie();
  movie->SetPicture(".jpg");
  // Present but of size zero, which is not the same as absent. The difference is lost in the file:
  // the movie read back has no picture at all, though its name is still there.
  movie->PictureData = std::vector<std::uint8_t>{};
  rt::TMemoryStream stream;
  movie->WriteToStream(stream, 41);

  // Writing leaves the position at the end, so without going back the read would find no bytes.
  stream.SetPosition(0);
  TRef<TMovie> back = NewMovie();
  back->ReadFromStream(stream, 41);
  EXPECT_EQ(back->Picture(), ".jpg");
  EXPECT_FALSE(back->PictureData.has_value());
}

TEST_F(MovieRecordTest, APictureSizeBeyondTheBytesLeftFailsBeforeAllocating) {
  // The first size is one more than the bytes that follow, the closest miss. The second is the
  // largest a 32-bit size can be, where a check that adds it to a position in 32 bits would
  // overflow.
  for (const std::int32_t size : {4, std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(size);
    TRecordValues stored = SampleValues();
    stored.PictureSize = size;  // three bytes follow
    rt::TMemoryStream stream(Record(stored, 35).Data);
    TRef<TMovie> movie = NewMovie();
    EXPECT_THAT([&] { movie->ReadFromStream(stream, 35); }, ThrowsMessage<rt::EReadError>(StrEq("Stream read error")));
    // The failure comes before the field is touched, so no half-filled picture is left in the
    // movie.
    EXPECT_FALSE(movie->PictureData.has_value());
  }
}

TEST_F(MovieRecordTest, ARecordCutShortAnywhereFailsWithTheReadError) {
  for (const int version : {31, 33, 35, 40, 41}) {
    TRecordValues stored = SampleValues();
    stored.CustomValues = {"first", "second"};
    const std::vector<std::uint8_t> bytes = Record(stored, version).Data;
    // Stops short of the full length, which is the one that reads. Every shorter one must throw,
    // even zero or a cut between two items, so no item at the end is optional. A list load handles
    // such a cut differently: it drops the record and keeps the movies before it.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE("version " + std::to_string(version) + ", " + std::to_string(length) + " bytes");
      rt::TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
      TRef<TMovie> movie = NewMovie();
      EXPECT_THAT([&] { movie->ReadFromStream(stream, version); },
                  ThrowsMessage<rt::EReadError>(StrEq("Stream read error")));
    }
  }
}

}  // namespace
