// The recovering load: it keeps what LoadFromFile reads before the damage,
// past damage of every kind it gives back the intact movies after it, in
// order, and never a movie the file does not hold; an intact file loads as
// LoadFromFile loads it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/recovering_load.h"
#include "damage_harness.h"
#include "fuzz/recovery_check.h"
#include "runtime/exceptions.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace {

using damagetest::TDamaged;
using damagetest::TDamager;
using damagetest::TLaidOut;
using damagetest::TShape;

cat::TRef<cat::TMovieList> Load(const std::vector<std::uint8_t>& bytes, bool recovering) {
  cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  rt::TMemoryStream stream(bytes);
  if (recovering) {
    cat::LoadRecoveringFromStream(*list, stream);
  } else {
    list->LoadFromStream(stream);
  }
  return list;
}

const TShape Shapes[] = {
    {31, false, false}, {31, false, true},  {33, false, false}, {33, false, true}, {35, false, false},
    {35, false, true},  {40, false, false}, {40, true, false},  {40, false, true}, {40, true, true},
    {41, false, false}, {41, true, false},  {41, false, true},  {41, true, true},
};

constexpr int TableMovies = 1000;

// Where a damage kind strikes, chosen from the catalog's own layout.
struct TDamageKind {
  const char* Name;
  void (*Apply)(const TLaidOut& c, TDamager& d, std::mt19937& random);
  int Spans;  // damaged spans the load must report
};

std::size_t Pick(std::mt19937& random, std::size_t from, std::size_t to) {
  return std::uniform_int_distribution<std::size_t>(from, to)(random);
}

// A string length field of record r, chosen at random.
std::size_t LengthFieldOf(const TLaidOut& c, std::size_t r, std::mt19937& random) {
  const std::vector<std::size_t>& lengths = c.LengthFields[r];
  return lengths[Pick(random, 0, lengths.size() - 1)];
}

void OverwriteLength(const TLaidOut& c, std::size_t r, TDamager& d, std::mt19937& random) {
  d.Overwrite(LengthFieldOf(c, r, random), damagetest::RandomBytes(random, Pick(random, 1, 64)));
}

const TDamageKind DamageKinds[] = {
    {"1-64 random bytes over a length field",
     [](const TLaidOut& c, TDamager& d, std::mt19937& r) { OverwriteLength(c, 400, d, r); }, 1},
    {"a length field set to a huge value",
     [](const TLaidOut& c, TDamager& d, std::mt19937& r) {
       d.Overwrite(LengthFieldOf(c, 500, r), {0xF0, 0xFF, 0xFF, 0x7F});
     },
     1},
    {"a 4 KiB block zeroed",
     [](const TLaidOut& c, TDamager& d, std::mt19937&) { d.Zero((c.Records[300].Begin / 4096 + 1) * 4096, 4096); }, 1},
    {"a span cut out",
     [](const TLaidOut& c, TDamager& d, std::mt19937& r) {
       const std::size_t at = Pick(r, c.Records[600].Begin + 1, c.Records[600].End - 1);
       d.Cut(at, Pick(r, 1, 5000));
     },
     1},
    {"garbage inserted",
     [](const TLaidOut& c, TDamager& d, std::mt19937& r) {
       d.Insert(Pick(r, c.Records[700].Begin + 1, c.Records[700].End - 1),
                damagetest::RandomBytes(r, Pick(r, 1, 5000)));
     },
     1},
    {"two damaged places",
     [](const TLaidOut& c, TDamager& d, std::mt19937& r) {
       OverwriteLength(c, 200, d, r);
       d.Cut(Pick(r, c.Records[800].Begin + 1, c.Records[800].End - 1), Pick(r, 1, 300));
     },
     2},
    {"damage in the first record", [](const TLaidOut& c, TDamager& d, std::mt19937& r) { OverwriteLength(c, 0, d, r); },
     1},
    {"damage in the last record",
     [](const TLaidOut& c, TDamager& d, std::mt19937& r) { OverwriteLength(c, c.Records.size() - 1, d, r); }, 1},
};

TEST(RecoveringLoad, GivesBackEveryIntactMovieAfterEachKindOfDamage) {
  int intact = 0, recovered = 0;
  for (const TShape& shape : Shapes) {
    const TLaidOut catalog = damagetest::LayOut(shape, TableMovies, 7);
    const cat::TRef<cat::TMovieList> source = Load(catalog.Bytes.Data, false);
    ASSERT_EQ(TableMovies, source->Count());
    std::uint32_t seed = 1;
    for (const TDamageKind& kind : DamageKinds) {
      SCOPED_TRACE(damagetest::ShapeName(shape) + ": " + kind.Name);
      std::mt19937 random(seed++);
      TDamager damager(catalog);
      kind.Apply(catalog, damager, random);
      const TDamaged damaged = damager.Take();

      const cat::TRef<cat::TMovieList> loaded = Load(damaged.Bytes, true);
      const cat::TRef<cat::TMovieList> plain = Load(damaged.Bytes, false);

      const damagetest::TVerdict verdict = damagetest::Judge(*source, damaged, *loaded, *plain);
      EXPECT_EQ(0, verdict.MadeUp) << verdict.FirstMadeUp;
      EXPECT_EQ(verdict.Intact, verdict.Recovered);
      const cat::TLoadOutcome& outcome = loaded->LoadOutcome;
      // Before the damage, the movies the plain load reads, the damaged one
      // among them where it still reads; it reads on further only into
      // zeros, as blank movies.
      ASSERT_LE(outcome.MoviesRead, plain->LoadOutcome.MoviesRead);
      for (int i = 0; i < outcome.MoviesRead; ++i) {
        EXPECT_EQ("", fuzzcheck::CompareMovies(*plain->Items(i), *loaded->Items(i))) << "movie " << i;
      }
      if (outcome.MoviesRead < plain->LoadOutcome.MoviesRead) {
        EXPECT_EQ(0, plain->Items(outcome.MoviesRead)->Number());
        EXPECT_EQ("", plain->Items(outcome.MoviesRead)->OriginalTitle());
      } else {
        EXPECT_EQ(plain->LoadOutcome.CompleteEnd, outcome.CompleteEnd);
      }
      // After it, only movies the damage left untouched.
      for (int i = outcome.MoviesRead; i < loaded->Count(); ++i) {
        const cat::TMovie& movie = *loaded->Items(i);
        const auto index = static_cast<std::size_t>(movie.Number() - 1);
        ASSERT_LT(index, damaged.Touched.size()) << "movie " << i;
        EXPECT_FALSE(damaged.Touched[index]) << "movie " << i;
      }
      EXPECT_FALSE(outcome.Complete);
      ASSERT_EQ(static_cast<std::size_t>(kind.Spans), outcome.DamagedSpans.size());
      int total = outcome.MoviesRead;
      std::int64_t after = outcome.CompleteEnd;
      for (const cat::TDamagedSpan& span : outcome.DamagedSpans) {
        EXPECT_LE(after, span.First);
        EXPECT_LE(span.First, span.Last);
        after = span.Last + 1;
        total += span.MoviesRecovered;
      }
      EXPECT_EQ(outcome.CompleteEnd, outcome.DamagedSpans.front().First);
      EXPECT_EQ(loaded->Count(), total);
      intact += verdict.Intact;
      recovered += verdict.Recovered;
    }
  }
  std::cout << "table: " << recovered << " of " << intact << " intact movies recovered\n";
}

// Many small catalogs, each damaged in one to three places by any kind of
// damage at any byte: no movie made up, and nearly every intact one back.
// Damage that leaves the bytes a valid series of records (a cut inside a
// stored picture that ends exactly where a record starts) shows to no
// reader; the movies read before it are counted apart.
TEST(RecoveringLoad, RandomDamageMakesUpNoMovie) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers make each file some fifteen times as slow.
  constexpr int Files = 1000;
#else
  constexpr int Files = 3000;
#endif
  std::mt19937 random(20261224);
  int intact = 0, recovered = 0, altered = 0, asPlainLoad = 0, madeUp = 0;
  std::string firstMadeUp;
  for (int file = 0; file < Files; ++file) {
    const TShape& shape = Shapes[random() % std::size(Shapes)];
    const TLaidOut catalog = damagetest::LayOut(shape, 40, random());
    const cat::TRef<cat::TMovieList> source = Load(catalog.Bytes.Data, false);
    TDamager damager(catalog);
    const std::size_t begin = catalog.RecordsStart;
    const int places = 1 + static_cast<int>(random() % 3);
    for (int place = 0; place < places; ++place) {
      const std::size_t at = Pick(random, begin, damager.Size() - 1);
      switch (random() % 5) {
        case 0: damager.Overwrite(at, damagetest::RandomBytes(random, Pick(random, 1, 64))); break;
        case 1: damager.Zero(at / 4096 * 4096 < begin ? begin : at / 4096 * 4096, 4096); break;
        case 2: damager.Cut(at, Pick(random, 1, 3000)); break;
        case 3: damager.Insert(at, damagetest::RandomBytes(random, Pick(random, 1, 3000))); break;
        default: damager.Overwrite(at, {0xF0, 0xFF, 0xFF, 0x7F}); break;
      }
    }
    const TDamaged damaged = damager.Take();
    const cat::TRef<cat::TMovieList> loaded = Load(damaged.Bytes, true);
    const damagetest::TVerdict verdict = damagetest::Judge(*source, damaged, *loaded, *Load(damaged.Bytes, false));
    intact += verdict.Intact;
    recovered += verdict.Recovered;
    altered += verdict.Altered;
    asPlainLoad += verdict.AsPlainLoad;
    if (verdict.MadeUp > 0 && madeUp == 0) {
      firstMadeUp = "file " + std::to_string(file) + " (" + damagetest::ShapeName(shape) + "): " + verdict.FirstMadeUp;
    }
    madeUp += verdict.MadeUp;
    // The fuzzer's property holds on every such file too.
    EXPECT_EQ("", fuzzcheck::CheckRecovery(damaged.Bytes.data(), damaged.Bytes.size())) << "file " << file;
  }
  std::cout << "random: " << recovered << " of " << intact << " intact movies recovered, " << altered
            << " records the damage touched given back as read from where they start, " << asPlainLoad
            << " read before the damage shows, as the plain load reads them, " << madeUp << " made up\n";
  EXPECT_EQ(0, madeUp) << firstMadeUp;
  EXPECT_GE(recovered, intact * 99 / 100);
}

TEST(RecoveringLoad, AnIntactCatalogLoadsAsLoadFromFileLoadsIt) {
  for (const TShape& shape : Shapes) {
    SCOPED_TRACE(damagetest::ShapeName(shape));
    const TLaidOut catalog = damagetest::LayOut(shape, 50, 3);
    const cat::TRef<cat::TMovieList> plain = Load(catalog.Bytes.Data, false);
    const cat::TRef<cat::TMovieList> recovering = Load(catalog.Bytes.Data, true);
    EXPECT_EQ("", fuzzcheck::CompareCatalogs(*plain, *recovering));
    EXPECT_TRUE(recovering->LoadOutcome.Complete);
    EXPECT_EQ(plain->LoadOutcome.CompleteEnd, recovering->LoadOutcome.CompleteEnd);
    EXPECT_EQ(50, recovering->LoadOutcome.MoviesRead);
    EXPECT_TRUE(recovering->LoadOutcome.DamagedSpans.empty());
  }
}

// Where `text`, after its length, lies in `bytes`.
std::size_t ItemOffset(const std::vector<std::uint8_t>& bytes, const std::string& text) {
  testbytes::TBytes item;
  item.Str(text);
  return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), item.Data.begin(), item.Data.end()) -
                                  bytes.begin());
}

// A catalog of 200 movies, their pictures stored, loaded as it is and with
// `garbage` random bytes inserted inside its 101st record: `check` is given
// each one's bytes and list, and whether it was damaged.
template <typename TCheck>
void ForIntactAndDamaged(std::size_t garbage, TCheck check) {
  const TLaidOut catalog = damagetest::LayOut({41, true, true}, 200, 5);
  std::mt19937 random(11);
  for (const bool damage : {false, true}) {
    SCOPED_TRACE(damage ? "garbage inserted" : "intact");
    TDamager damager(catalog);
    if (damage) damager.Insert(catalog.Records[100].Begin + 10, damagetest::RandomBytes(random, garbage));
    const TDamaged damaged = damager.Take();
    const cat::TRef<cat::TMovieList> list = Load(damaged.Bytes, true);
    ASSERT_GT(list->Count(), 190);
    check(damaged.Bytes, *list, damage);
  }
}

// The texts of the movies it gives back are views of the file's bytes, as
// LoadFromFile's are, before damage and after it: two movies' titles lie
// in memory as far apart as in the file.
TEST(RecoveringLoad, TextsAreViewsOfTheFilesBytes) {
  ForIntactAndDamaged(700, [](const std::vector<std::uint8_t>& bytes, const cat::TMovieList& list, bool damage) {
    EXPECT_EQ(damage ? 1U : 0U, list.LoadOutcome.DamagedSpans.size());
    const cat::TFieldText& first = list.Items(0)->OriginalTitle();
    const std::size_t firstOffset = ItemOffset(bytes, first);
    for (int i = 0; i < list.Count(); ++i) {
      const cat::TFieldText& title = list.Items(i)->OriginalTitle();
      EXPECT_EQ(ItemOffset(bytes, title) - firstOffset,
                reinterpret_cast<std::uintptr_t>(title.data()) - reinterpret_cast<std::uintptr_t>(first.data()))
          << "movie " << i;
    }
  });
}

// So are their stored pictures, at whatever offset damage moved them to.
TEST(RecoveringLoad, StoredPicturesAreViewsOfTheFilesBytes) {
  ForIntactAndDamaged(701, [](const std::vector<std::uint8_t>& bytes, const cat::TMovieList& list, bool) {
    const cat::TFieldText& first = list.Items(0)->OriginalTitle();
    // Where the title's bytes lie, after its length.
    const std::size_t firstOffset = ItemOffset(bytes, first) + 4;
    int stored = 0;
    for (int i = 0; i < list.Count(); ++i) {
      const cat::TPictureData& picture = list.Items(i)->PictureData;
      if (!picture) continue;
      ++stored;
      // The item whole, its size with its bytes: pictures may hold others.
      testbytes::TBytes item;
      item.Int32(static_cast<std::int32_t>(picture.size())).Raw(support::PictureBytes(picture));
      const auto at = static_cast<std::size_t>(
                          std::search(bytes.begin(), bytes.end(), item.Data.begin(), item.Data.end()) - bytes.begin()) +
                      4;
      EXPECT_EQ(at - firstOffset,
                reinterpret_cast<std::uintptr_t>(picture.data()) - reinterpret_cast<std::uintptr_t>(first.data()))
          << "movie " << i;
    }
    EXPECT_GT(stored, 50);
  });
}

// Byte-level catalogs of a few movies, damaged: the recovering load gives
// the movies the plain load reads before its damage, as it reads them,
// reports that damage where the plain load does, and recovers the movies
// after it.
TEST(RecoveringLoad, KeepsEveryMovieThePlainLoadReadsBeforeItsDamage) {
  using testbytes::TBytes;
  struct TWrite {
    std::size_t Record, At;  // the record's index, the offset in it
    std::vector<std::uint8_t> Bytes;
  };
  struct TCase {
    const char* Name;
    std::vector<std::int32_t> Numbers;  // of the records
    std::vector<TWrite> Damage;
    std::vector<std::int32_t> Expected;  // the numbers given back
  };
  // Offsets in a 4.1 record: nine integers and the Checked byte, then the
  // label "Label", the media type "DVD", the source "Shop", the empty
  // borrower and the original title.
  constexpr std::size_t LabelLength = 37, BorrowerLength = 61, FirstTitleByte = 69;
  const std::vector<std::uint8_t> huge = {0xF0, 0xFF, 0xFF, 0x7F};
  const TCase cases[] = {
      {"twelve bytes over the last numbers and the label length",
       {1, 2, 3, 4},
       {{1, 30, {0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00}}},
       {1, 3, 4}},
      {"a huge label length, the movie before it numbered higher",
       {9, 3, 10, 11},
       {{1, LabelLength, huge}},
       {9, 10, 11}},
      {"an empty text's length written as -1",
       {1, 2, 3, 4},
       {{1, BorrowerLength, {0xFF, 0xFF, 0xFF, 0xFF}}},
       {1, 2, 3, 4}},
      // Movie 5000 reads only plainly: its number does not order those
      // after the damage.
      {"a huge label length after a movie with a control byte",
       {1, 5000, 3, 4, 5},
       {{1, FirstTitleByte, {0x01}}, {2, LabelLength, huge}},
       {1, 5000, 4, 5}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBytes bytes = testbytes::Header(41).Append(testbytes::DefinitionsBlock(41));
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < c.Numbers.size(); ++i) {
      starts.push_back(bytes.Size());
      testbytes::TRecordValues v = testbytes::MovieValues(static_cast<int>(i));
      v.Number = c.Numbers[i];
      v.Borrower = "";
      bytes.Append(testbytes::Record(v, 41));
    }
    for (const TWrite& w : c.Damage) {
      std::copy(w.Bytes.begin(), w.Bytes.end(),
                bytes.Data.begin() + static_cast<std::ptrdiff_t>(starts[w.Record] + w.At));
    }

    const cat::TRef<cat::TMovieList> plain = Load(bytes.Data, false);
    const cat::TRef<cat::TMovieList> recovering = Load(bytes.Data, true);

    std::vector<std::int32_t> numbers;
    for (int i = 0; i < recovering->Count(); ++i) numbers.push_back(recovering->Items(i)->Number());
    EXPECT_EQ(c.Expected, numbers);
    ASSERT_LE(plain->Count(), recovering->Count());
    for (int i = 0; i < plain->Count(); ++i) {
      EXPECT_EQ("", fuzzcheck::CompareMovies(*plain->Items(i), *recovering->Items(i))) << "movie " << i;
    }
    const cat::TLoadOutcome& outcome = recovering->LoadOutcome;
    EXPECT_EQ(plain->LoadOutcome.Complete, outcome.Complete);
    EXPECT_EQ(plain->LoadOutcome.MoviesRead, outcome.MoviesRead);
    EXPECT_EQ(plain->LoadOutcome.CompleteEnd, outcome.CompleteEnd);
    if (!plain->LoadOutcome.Complete) {
      ASSERT_EQ(1u, outcome.DamagedSpans.size());
      EXPECT_EQ(plain->LoadOutcome.CompleteEnd, outcome.DamagedSpans[0].First);
    }
  }
}

// A movie with a control byte in a text reads only plainly: from the
// movie before it, the records are looked at closely, and one of the next
// few that starts in a run of 512 zeros is damage, though read in order it
// is a movie. So wherever that movie stands among thousands.
TEST(RecoveringLoad, AMovieThatReadsOnlyPlainlyHasTheRecordsAfterItLookedAtClosely) {
  using testbytes::TBytes;
  constexpr int Movies = 3500;
  constexpr std::size_t FirstTitleByte = 69;  // in a 4.1 record with an empty borrower
  constexpr int None = -1;
  for (const int odd : {None, 0, 1, 1022, 1023, 1024, 1025, 2047, 2048, 2049, 3071, 3072, 3400}) {
    SCOPED_TRACE("the odd movie at " + std::to_string(odd));
    // Movie 100 (or 5 after the odd one) starts with a zero byte, right
    // after 600 zeros of the custom value before it.
    const int zeroed = odd == None ? 100 : odd + 5;
    TBytes bytes = testbytes::Header(41).Append(testbytes::DefinitionsBlock(41));
    std::vector<std::int32_t> expected;
    std::size_t zeroedStart = 0;
    for (int i = 0; i < Movies; ++i) {
      testbytes::TRecordValues v = testbytes::MovieValues(i);
      v.Borrower = "";
      if (i == zeroed - 1) v.CustomValues = {std::string(600, '\0')};
      if (i == zeroed) v.Number = 0x100, zeroedStart = bytes.Size();
      const std::size_t start = bytes.Size();
      bytes.Append(testbytes::Record(v, 41));
      if (i == odd) bytes.Data[start + FirstTitleByte] = 0x01;
      if (i != zeroed || odd == None) expected.push_back(v.Number);
    }
    const cat::TRef<cat::TMovieList> list = Load(bytes.Data, true);
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < list->Count(); ++i) numbers.push_back(list->Items(i)->Number());
    EXPECT_EQ(expected, numbers);
    if (odd == None) {
      EXPECT_TRUE(list->LoadOutcome.Complete);
    } else {
      ASSERT_EQ(1u, list->LoadOutcome.DamagedSpans.size());
      EXPECT_EQ(static_cast<std::int64_t>(zeroedStart), list->LoadOutcome.DamagedSpans[0].First);
      EXPECT_EQ(zeroed, list->LoadOutcome.MoviesRead);
    }
  }
}

// Byte-level cases around zero runs: a lost sector is no run of movies, a
// few blank movies are movies, and zeros inside a picture are its bytes.
TEST(RecoveringLoad, ZeroRunsOf512BytesAreDamageNeverMovies) {
  using testbytes::TBytes;
  const auto record = [](int number, std::vector<std::uint8_t> picture = {}) {
    testbytes::TRecordValues v = testbytes::MovieValues(number - 1);
    v.PictureSize = static_cast<std::int32_t>(picture.size());
    v.PictureBytes = std::move(picture);
    return testbytes::Record(v, 41);
  };
  const TBytes blank = testbytes::Record(
      testbytes::TRecordValues{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "", "", "", "", "", "", "",  "",
                               "", "", "", "", "", "", "", "", "", "", "", "", "", "", 0,  {}, {""}},
      41);

  // Three movies, 4 KiB of zeros, two movies.
  TBytes lostSector = testbytes::Header(41).Append(testbytes::DefinitionsBlock(41));
  for (int n = 1; n <= 3; ++n) lostSector.Append(record(n));
  const auto zerosAt = static_cast<std::int64_t>(lostSector.Size());
  lostSector.Raw(std::vector<std::uint8_t>(4096, 0));
  for (int n = 4; n <= 5; ++n) lostSector.Append(record(n));
  const cat::TRef<cat::TMovieList> phantoms = Load(lostSector.Data, false);
  EXPECT_GT(phantoms->Count(), 5);  // what the plain load makes of it
  const cat::TRef<cat::TMovieList> recovered = Load(lostSector.Data, true);
  ASSERT_EQ(5, recovered->Count());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i + 1, recovered->Items(i)->Number());
  ASSERT_EQ(1u, recovered->LoadOutcome.DamagedSpans.size());
  EXPECT_EQ(zerosAt, recovered->LoadOutcome.DamagedSpans[0].First);
  EXPECT_EQ(zerosAt + 4095, recovered->LoadOutcome.DamagedSpans[0].Last);
  EXPECT_EQ(2, recovered->LoadOutcome.DamagedSpans[0].MoviesRecovered);
  EXPECT_EQ(3, recovered->LoadOutcome.MoviesRead);

  // The same after movies whose records end in zero bytes (the picture
  // size, without custom fields): the movie before the zeros is read whole.
  const auto bare = [](int number) {
    testbytes::TRecordValues v = testbytes::MovieValues(number - 1);
    v.PictureSize = 0;
    v.PictureBytes.clear();
    v.CustomValues.clear();
    return testbytes::Record(v, 41);
  };
  TBytes zeroEnded = testbytes::Header(41).Append(testbytes::EmptyDefinitionsBlock());
  zeroEnded.Append(bare(1)).Append(bare(2));
  const auto zeroEndedAt = static_cast<std::int64_t>(zeroEnded.Size());
  zeroEnded.Raw(std::vector<std::uint8_t>(4096, 0)).Append(bare(3)).Append(bare(4));
  const cat::TRef<cat::TMovieList> wholeBefore = Load(zeroEnded.Data, true);
  ASSERT_EQ(4, wholeBefore->Count());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(i + 1, wholeBefore->Items(i)->Number());
  EXPECT_EQ("", fuzzcheck::CompareMovies(*Load(zeroEnded.Data, false)->Items(1), *wholeBefore->Items(1)));
  ASSERT_EQ(1u, wholeBefore->LoadOutcome.DamagedSpans.size());
  EXPECT_EQ(zeroEndedAt, wholeBefore->LoadOutcome.DamagedSpans[0].First);
  EXPECT_EQ(2, wholeBefore->LoadOutcome.MoviesRead);

  // Two blank movies (under 512 zero bytes together) and a picture of 4 KiB
  // of zeros are movies.
  TBytes blanks = testbytes::Header(41).Append(testbytes::DefinitionsBlock(41));
  blanks.Append(record(1)).Append(blank).Append(blank).Append(record(2, std::vector<std::uint8_t>(4096, 0)));
  blanks.Append(record(3));
  const cat::TRef<cat::TMovieList> kept = Load(blanks.Data, true);
  EXPECT_TRUE(kept->LoadOutcome.Complete);
  EXPECT_EQ(5, kept->Count());
  EXPECT_EQ("", fuzzcheck::CompareCatalogs(*Load(blanks.Data, false), *kept));

  // Four blank movies in a row are 516 zero bytes: damage.
  TBytes fourBlanks = testbytes::Header(41).Append(testbytes::DefinitionsBlock(41));
  fourBlanks.Append(record(1));
  for (int i = 0; i < 4; ++i) fourBlanks.Append(blank);
  fourBlanks.Append(record(2));
  const cat::TRef<cat::TMovieList> noBlanks = Load(fourBlanks.Data, true);
  ASSERT_EQ(2, noBlanks->Count());
  EXPECT_EQ(2, noBlanks->Items(1)->Number());
  EXPECT_EQ(1u, noBlanks->LoadOutcome.DamagedSpans.size());
}

TEST(RecoveringLoad, GivesUpOnRandomBytesWithoutAMovie) {
  std::mt19937 random(5);
  testbytes::TBytes bytes = testbytes::Header(41).Append(testbytes::DefinitionsBlock(41));
  const auto headerEnd = static_cast<std::int64_t>(bytes.Size());
  bytes.Raw(damagetest::RandomBytes(random, 1 << 20));
  const cat::TRef<cat::TMovieList> loaded = Load(bytes.Data, true);
  EXPECT_EQ(0, loaded->Count());
  ASSERT_EQ(1u, loaded->LoadOutcome.DamagedSpans.size());
  EXPECT_EQ(headerEnd, loaded->LoadOutcome.DamagedSpans[0].First);
  EXPECT_EQ(static_cast<std::int64_t>(bytes.Size()) - 1, loaded->LoadOutcome.DamagedSpans[0].Last);
  EXPECT_EQ(0, loaded->LoadOutcome.DamagedSpans[0].MoviesRecovered);
}

TEST(RecoveringLoad, FailsAsLoadFromFileFails) {
  support::TTempFolder folder;
  support::WriteFile(folder / "text.vrb", "not a catalog");
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  EXPECT_THROW(
      {
        try {
          cat::LoadRecoveringFromFile(*list, folder / "text.vrb");
        } catch (const rt::Exception& e) {
          EXPECT_EQ("Unable to load file \"" + folder / "text.vrb" + "\": Cannot identify file type from header",
                    e.Message);
          throw;
        }
      },
      rt::Exception);
  EXPECT_FALSE(list->LoadOutcome.Complete);
}

}  // namespace
