#include "catalog/recovering_load.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/emptied_values_tally.h"
#include "catalog/file_failures.h"
#include "catalog/plausible_texts.h"
#include "catalog/plausible_texts_ahead.h"
#include "catalog/record_span_reader.h"
#include "catalog/unreferenced_movie.h"
#include "runtime/block_reader.h"
#include "runtime/exceptions.h"
#include "runtime/file_stream.h"

namespace cat {

namespace {

// Shorter runs of zeros are empty texts and numbers side by side.
constexpr std::size_t DamagingZeroRun = 512;
// Records that read only plainly, one after another, before one that reads
// strictly must prove them.
constexpr int MostOddRecordsInARow = 8;
// How far past a proven record start a truer one may lie (see NextRecordStart).
constexpr std::size_t ShiftedStartReach = 16;
// Bytes looked at first from where the records stop reading as they
// should, and records in a row after which the reading in order goes on.
constexpr std::size_t FirstWindow = std::size_t{16} * 1024;
constexpr int RecordsToSettle = 16;

// A record starts with eight integers (nine from 4.1, the colour tag) and
// the Checked byte.
std::size_t LeadingItemsSize(CatalogVersion version) {
  return 8 * 4 + (version >= FirstVersionWithColorTag ? 4 : 0) + 1;
}

// What a record's numbers hold in the movies of a catalog; wide, so that
// no real movie is refused, yet far from what texts or random bytes give.
constexpr std::int32_t MostNumber = 99'999'999;

bool InRange(std::int32_t value, std::int32_t most) { return value >= -1 && value <= most; }

// The numbers after Number with the most each holds in a movie.
std::array<std::pair<std::int32_t, std::int32_t>, 7> OtherNumbers(const TRecordFields& m) {
  return {{{m.Date, 2'958'465 /* 31 December 9999 */},
           {m.Rating, 100},
           {m.Year, 9999},
           {m.Length, 1'000'000},
           {m.VideoBitrate, 100'000'000},
           {m.AudioBitrate, 100'000'000},
           {m.Disks, 10'000}}};
}

bool PlausibleNumbers(const TRecordFields& m) {
  for (const auto& [value, most] : OtherNumbers(m)) {
    if (!InRange(value, most)) return false;
  }
  return InRange(m.Number, MostNumber) && m.Checked <= 1;
}

bool PlausibleNumbers(const TMovie& movie) {
  TRecordFields spare;
  return PlausibleNumbers(movie.Fields(spare));
}

template <typename TVisit>
bool AllTexts(const TRecordFields& m, TVisit visit) {
  for (const TFieldText* text :
       {&m.MediaLabel,  &m.MediaType, &m.Source,      &m.Borrower,    &m.OriginalTitle, &m.TranslatedTitle,
        &m.Director,    &m.Producer,  &m.Country,     &m.Category,    &m.Actors,        &m.URL,
        &m.Description, &m.Comments,  &m.VideoFormat, &m.AudioFormat, &m.Resolution,    &m.Framerate,
        &m.Languages,   &m.Subtitles, &m.Size,        &m.Picture}) {
    if (!visit(*text)) return false;
  }
  return true;
}

// What an odd movie may hold that a strict read refuses, one thing at a
// time, unlike a record read out of step with its bytes: at most one number
// out of range, and no text with two zero bytes in a row (a length field
// read as text has them).
bool OddOnlyHere(const TMovie& movie) {
  TRecordFields spare;
  const TRecordFields& m = movie.Fields(spare);
  int outOfRange = InRange(m.Number, MostNumber) ? 0 : 1;
  for (const auto& [value, most] : OtherNumbers(m)) outOfRange += InRange(value, most) ? 0 : 1;
  return outOfRange <= 1 && AllTexts(m, [](std::string_view text) {
           return text.find(std::string_view("\0\0", 2)) == std::string_view::npos;
         });
}

// A movie whose every member is empty: what zeroed bytes read as; `m`
// are its numbers and texts.
bool IsBlank(const TMovie& movie, const TRecordFields& m) {
  for (const std::int32_t number :
       {m.Number, m.Date, m.Rating, m.Year, m.Length, m.VideoBitrate, m.AudioBitrate, m.Disks, m.ColorTag}) {
    if (number != 0) return false;
  }
  return m.Checked == 0 && !movie.PictureData && movie.CustomFields.Count() == 0 &&
         AllTexts(m, [](std::string_view text) { return text.empty(); });
}

bool IsBlank(const TMovie& movie) {
  TRecordFields spare;
  return IsBlank(movie, movie.Fields(spare));
}

// What can be told of a movie read in order from `record`, its bytes,
// without reading it again: its numbers and its standard texts as a strict
// read would find them.
bool LooksRead(const TMovie& m, std::span<const std::uint8_t> record, CatalogVersion version) {
  return PlausibleNumbers(m) && PlausibleTexts(record, version);
}

// Bytes from Begin up to End.
struct TByteRange {
  std::size_t Begin = 0, End = 0;
};

std::size_t Overlap(TByteRange a, TByteRange b) {
  const std::size_t begin = std::max(a.Begin, b.Begin), end = std::min(a.End, b.End);
  return end > begin ? end - begin : 0;
}

std::vector<TByteRange> DamagingZeroRuns(const std::uint8_t* data, std::size_t size) {
  std::vector<TByteRange> runs;
  std::size_t at = 0;
  while (at < size) {
    const void* zero = std::memchr(data + at, 0, size - at);
    if (zero == nullptr) break;
    const auto begin = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data);
    std::size_t end = begin;
    while (end < size && data[end] == 0) ++end;
    if (end - begin >= DamagingZeroRun) runs.push_back({begin, end});
    at = end;
  }
  return runs;
}

}  // namespace

class TRecoveringLoad {
public:
  TRecoveringLoad(TMovieList& list, rt::TStream& stream) : List(list), Stream(stream) {}

  void Run() {
    List.LoadHeaderFromStream(Stream, Tally);
    Layout = List.RecordLayout();
    if (List.FinalMovies != nullptr) List.FinalMovies->HeaderRead(List);
    // Read whole into the store, as LoadFromFile reads, so that the texts of
    // the movies are views of the file's bytes wherever they are read.
    const auto expected = static_cast<std::size_t>(Stream.BytesLeft());
    rt::TBlockReader records(Stream, List.CurrentStore().FileBytes(expected, Version()), expected);
    // As in LoadFromFile, the blocks of a large file's many movies are
    // faulted in off this thread.
    const std::unique_ptr<rt::TChunksAhead> blocksAhead = List.CurrentStore().BlocksMadeAhead(expected);
    // On the heap, not beside the reader on this stack: the looking thread's
    // reads of it would slow every step of the reader's position otherwise.
    const auto textsAhead = std::make_unique<TPlausibleTextsAhead>(Version());
    TextsAhead = textsAhead.get();
    Records = &records;
    FileStart = records.Position();
    File = records.Here();
    // Read in order while the records read as they should, byte by byte
    // from shortly before where they stop until they do again.
    std::int64_t from = Outcome().CompleteEnd;
    std::optional<THeld> held;
    for (;;) {
      const std::optional<std::int64_t> restart = ReadInOrder(from, std::move(held));
      if (!restart) break;
      held = ReadByteByByte(*restart);
      if (!held) break;
      from = held->End;
    }
    Outcome().Complete = Outcome().DamagedSpans.empty();
    List.EmptiedValues = Tally.InOrderOf(List.CustomFieldsProperties);
  }

private:
  // A movie read, not yet in the list: it goes in once what follows it
  // shows that it ended where a record ends.
  struct THeld {
    TUnreferencedMovie Movie;
    // Its number, at hand when the movie itself is no longer in the caches.
    std::int32_t Number = 0;
    std::int64_t Start = 0, End = 0;  // offsets in the file
    TEmptiedValuesTally::TMovieValues Values;
    bool AfterSpan = false;  // the first record read after a damaged span
    // It reads as movies do, so that its number says how the numbers go on
    // after damage; before any damage a movie is kept as LoadFromFile reads
    // it, maybe read out of step with its bytes.
    bool ShowsNumbering = true;
  };

  TLoadOutcome& Outcome() { return List.LoadOutcome; }

  // `nextNumber`: the Number of the movie read after it, if any.
  void Keep(THeld& held, std::optional<std::int32_t> nextNumber = std::nullopt) {
    // The first record after damage may begin with bytes of the damage, its
    // number made of them: it is kept only when its number lies between
    // those of the movies around it, as numbers go up through a catalog.
    const std::int32_t number = held.Number;
    if (held.AfterSpan && !FitsAfterSpan(number, nextNumber)) {
      Outcome().DamagedSpans.back().Last = held.End - 1;
      FirstAfterSpanDropped = true;
      return;
    }
    if (held.ShowsNumbering) LastNumber = number;
    // Appended before it is let go: a list that cannot grow leaves it to the holder.
    List.AddNewItem(held.Movie.get());
    held.Movie.Release();
    Tally.MovieComplete(number, std::move(held.Values));
    // A movie is held until what follows it is read, and only kept once it
    // proves a movie: none kept is ever dropped again.
    if (List.FinalMovies != nullptr) List.FinalMovies->MovieFinal(*held.Movie);
    if (Outcome().DamagedSpans.empty()) {
      ++Outcome().MoviesRead;
      Outcome().CompleteEnd = held.End;
    } else {
      ++Outcome().DamagedSpans.back().MoviesRecovered;
    }
  }

  // Above the number kept last and below the next one's (right below it
  // when none was kept before); with no next one, above by no more movies
  // than the span can have held.
  bool FitsAfterSpan(std::int32_t number, std::optional<std::int32_t> nextNumber) const {
    if (LastNumber && number <= *LastNumber) return false;
    if (nextNumber) return LastNumber ? number < *nextNumber : number == *nextNumber - 1;
    if (!LastNumber) return true;
    const TDamagedSpan& span = List.LoadOutcome.DamagedSpans.back();
    const std::int64_t most = (span.Last - span.First + 1) / static_cast<std::int64_t>(SmallestRecordSize()) + 1;
    return number - static_cast<std::int64_t>(*LastNumber) <= most;
  }

  // No record is shorter: its leading items, twenty strings and the picture size.
  std::size_t SmallestRecordSize() const { return LeadingItemsSize(Version()) + std::size_t{20} * 4 + 4; }

  // The plain load, as LoadFromStream reads; ends where a record cannot be
  // read, reads as a blank movie (maybe zeroed bytes) or as one a strict
  // read would refuse (a negative length among them), and gives the offset
  // from which the rest must be decided byte by byte: the start of the
  // movie read before it, which damage may have cut short, or whose picture
  // may hold zeros that run on into it.
  // Starts at `from`, where `held` ends when given.
  std::optional<std::int64_t> ReadInOrder(std::int64_t from, std::optional<THeld> held) {
    rt::TBlockReader& records = *Records;
    records.SetPosition(from);
    // The texts of the batches read are looked at while the next are read.
    std::deque<TBatch> looked;
    TBatch reading;
    // Small at first: until the records have read as they should for a
    // while, each batch is decided before the next is read, so that records
    // that soon stop reading so are not read far past.
    std::size_t batchSize = 1;
    std::optional<std::int64_t> odd;  // where a record reads otherwise than it should
    while (records.Position() < records.Size()) {
      const std::int64_t start = records.Position();
      TUnreferencedMovie movie(List.NewMovie());
      if (!ReadsAsItShould(*movie)) {
        Tally.MovieDiscarded();
        odd = start;
        break;
      }
      if (reading.Movies.empty()) {
        reading.Movies.reserve(batchSize);
        reading.Records.reserve(batchSize);
      }
      reading.Records.emplace_back(File + (start - FileStart), File + (records.Position() - FileStart));
      const std::int32_t number = movie->Number();
      reading.Movies.push_back(THeld{std::move(movie), number, start, records.Position(), Tally.TakePending()});
      if (reading.Movies.size() == batchSize) {
        const bool aside = batchSize == BatchSize;
        TextsAhead->Start(std::move(reading.Records), aside);
        looked.push_back(std::move(reading));
        reading = TBatch();
        batchSize = std::min(2 * batchSize, BatchSize);
        // The thread has a batch in hand beyond the one needed next, so that
        // it may wake late.
        if (looked.size() > (aside ? 2 : 0)) {
          if (const std::optional<std::int64_t> restart = KeepOldest(looked, held)) return restart;
        }
      }
    }
    if (!reading.Movies.empty()) {
      TextsAhead->Start(std::move(reading.Records), false);
      looked.push_back(std::move(reading));
    }
    while (!looked.empty()) {
      if (const std::optional<std::int64_t> restart = KeepOldest(looked, held)) return restart;
    }
    if (odd) return held ? held->Start : *odd;
    if (held) Keep(*held);
    return std::nullopt;
  }

  // Reads the record at the reader's position into `movie`: whether it
  // reads as a record read in order should, its texts aside.
  bool ReadsAsItShould(TMovie& movie) {
    rt::TBlockReader& records = *Records;
    const std::int64_t negativeLengths = records.NegativeLengthsRead();
    try {
      movie.ReadFromBlocks(records, Version(), Layout, &Tally);
    } catch (const rt::ESystemReadError&) {
      throw;
    } catch (const rt::Exception&) {
      return false;
    }
    const TRecordFields leading = movie.LeadingItemsRead();
    if (records.NegativeLengthsRead() != negativeLengths || !PlausibleNumbers(leading)) return false;
    // Its numbers tell nearly every movie from a blank one; only one that
    // may be blank has its texts read for it.
    return !IsBlank(movie, leading) || !IsBlank(movie);
  }

  // Movies read in order, not yet kept, and the bytes of their records.
  struct TBatch {
    std::vector<THeld> Movies;
    TPlausibleTextsAhead::TRecords Records;
  };
  static constexpr std::size_t BatchSize = 1024;

  // Keeps the movies of the oldest batch of `looked`, each once the next
  // is known, up to the first whose texts a strict read would refuse; from
  // there on the rest must be decided byte by byte, as ReadInOrder gives,
  // and the batches after it are dropped. `held` comes before them.
  std::optional<std::int64_t> KeepOldest(std::deque<TBatch>& looked, std::optional<THeld>& held) {
    TBatch& batch = looked.front();
    const std::size_t plausible = TextsAhead->FirstImplausible();
    for (std::size_t i = 0; i < plausible; ++i) {
      if (held) Keep(*held, batch.Movies[i].Number);
      held = std::move(batch.Movies[i]);
    }
    std::optional<std::int64_t> restart;
    if (plausible < batch.Movies.size()) restart = held ? held->Start : batch.Movies[plausible].Start;
    looked.pop_front();
    if (restart) {
      for (; !looked.empty(); looked.pop_front()) TextsAhead->FirstImplausible();
    }
    return restart;
  }

  struct TTrial {
    TUnreferencedMovie Movie;
    TEmptiedValuesTally::TMovieValues Values;
    std::size_t End = 0;
    bool Read = false;         // the record read to its end
    bool NumbersRead = false;  // at least its leading integers and Checked byte
    TByteRange Picture;        // its stored picture's bytes
  };

  TTrial ReadAt(std::size_t at, TSpanChecks checks) {
    TTrial trial;
    trial.Movie = TUnreferencedMovie(List.NewMovie());
    TRecordSpanReader reader(Bytes, Known, at, checks);
    // Each trial tallies apart: only a movie kept counts.
    TEmptiedValuesTally values;
    try {
      trial.Movie->ReadFromSpan(reader, Version(), Layout, &values);
      trial.Read = true;
      trial.Values = values.TakePending();
    } catch (const rt::EReadError&) {
      // The record may go on past the bytes taken in.
      if (reader.RanOut() && reader.NeededEnd() <= Limit && Grow(reader.NeededEnd())) return ReadAt(at, checks);
    }
    trial.End = reader.Position();
    trial.NumbersRead = trial.End >= at + LeadingItemsSize(Version());
    if (trial.Movie->PictureData) {
      trial.Picture = {reader.BytesStart(), reader.BytesEnd()};
    }
    return trial;
  }

  // A zero run that lies on the record's bytes, beyond what its own
  // picture's bytes (which may hold any bytes) explain.
  bool TouchesZeroRun(std::size_t start, const TTrial& trial) {
    // A run past the bytes taken in is known in full, or long enough.
    Have(std::min(Limit, trial.End + DamagingZeroRun));
    auto run = std::upper_bound(ZeroRuns.begin(), ZeroRuns.end(), start,
                                [](std::size_t at, const TByteRange& r) { return at < r.End; });
    for (; run != ZeroRuns.end() && run->Begin < trial.End; ++run) {
      if (run->End - run->Begin - Overlap(*run, trial.Picture) >= DamagingZeroRun) return true;
    }
    return false;
  }

  // The run that `at` lies in, if any.
  const TByteRange* ZeroRunAt(std::size_t at) {
    Have(std::min(Limit, at + DamagingZeroRun));
    auto run = std::upper_bound(ZeroRuns.begin(), ZeroRuns.end(), at,
                                [](std::size_t a, const TByteRange& r) { return a < r.End; });
    return run != ZeroRuns.end() && run->Begin <= at ? &*run : nullptr;
  }

  // A record as LoadFromFile reads it, unless it starts in a zero run that
  // the stored pictures of the record before it and of its own do not
  // explain: LoadFromFile reads a lost block as blank movies.
  bool PlainRecordAt(std::size_t at, TTrial& trial, TByteRange pictureBefore) {
    trial = ReadAt(at, TSpanChecks::AsBlockReader);
    if (!trial.Read) return false;
    const TByteRange* run = ZeroRunAt(at);
    return run == nullptr ||
           run->End - run->Begin - Overlap(*run, pictureBefore) - Overlap(*run, trial.Picture) < DamagingZeroRun;
  }

  bool StrictRecordAt(std::size_t at, TTrial& trial) {
    trial = ReadAt(at, TSpanChecks::Strict);
    // A blank movie is what zeros read as: it proves nothing.
    return trial.Read && PlausibleNumbers(*trial.Movie) && !IsBlank(*trial.Movie) && !TouchesZeroRun(at, trial);
  }

  // A record that reads, though not strictly (a text with a control byte,
  // a number out of range, a blank movie), among records that do: the
  // records after it read on, the odd ones again only a few in a row, to
  // two that read strictly; or, not blank, it ends the file.
  bool ProvenOddRecordAt(std::size_t at, TTrial& trial, int depth = 0) {
    trial = ReadAt(at, TSpanChecks::NegativeLengths);
    if (!trial.Read || !OddOnlyHere(*trial.Movie) || TouchesZeroRun(at, trial)) return false;
    if (trial.End == Limit) return !IsBlank(*trial.Movie);
    TTrial next, after;
    if (StrictRecordAt(trial.End, next) && (next.End == Limit || StrictRecordAt(next.End, after))) return true;
    return depth < MostOddRecordsInARow && ProvenOddRecordAt(trial.End, next, depth + 1);
  }

  // The bytes at `at`, right after a movie numbered `number`, start like
  // the record of the next movie: its numbers read strictly, lie in range,
  // and its number is higher (what follows them may be the damage); or
  // they start a zero run.
  bool StartsLikeNextRecord(std::size_t at, std::int32_t number) {
    if (at == Limit) return true;
    // A zero run that begins right there (a lost block) is as good an end.
    if (const TByteRange* run = ZeroRunAt(at)) return run->Begin == at;
    const TTrial trial = ReadAt(at, TSpanChecks::Strict);
    return trial.NumbersRead && PlausibleNumbers(*trial.Movie) && trial.Movie->Number() > number;
  }

  // Cheap first look at every offset: the leading integers none below -1,
  // the Checked byte 0 or 1.
  bool MayStartRecord(std::size_t at) {
    const std::size_t leading = LeadingItemsSize(Version());
    if (!Have(at + leading)) return false;
    const std::uint8_t* b = Bytes + at;
    // The Checked byte first: alone, it rules out all but one offset in a
    // hundred of damaged bytes.
    if (b[leading - 1] > 1) return false;
    for (std::size_t i = 0; i + 1 < leading; i += 4) {
      if ((b[i + 3] & 0x80) != 0 && !(b[i] == 0xFF && b[i + 1] == 0xFF && b[i + 2] == 0xFF && b[i + 3] == 0xFF)) {
        return false;
      }
    }
    return true;
  }

  // The first offset from `from` on that provably starts a record.
  std::optional<std::size_t> NextRecordStart(std::size_t from) {
    for (std::size_t at = from; at < Limit; ++at) {
      // The cheap look first: no offset that fails it starts a record.
      if (!MayStartRecord(at)) continue;
      if (const TByteRange* run = ZeroRunAt(at)) {
        at = run->End - 1;
        continue;
      }
      if (!ProvenRecordStart(at)) continue;
      // A few bytes before a record, the end of the one before it can read
      // as a record too: its picture size as the number, its last text as
      // picture bytes. The true start is the last one proven close by.
      std::size_t last = at;
      for (std::size_t later = at + 1; later <= at + ShiftedStartReach && later < Limit; ++later) {
        if (ProvenRecordStart(later)) last = later;
      }
      return last;
    }
    return std::nullopt;
  }

  bool ProvenRecordStart(std::size_t at) {
    if (!MayStartRecord(at) || ZeroRunAt(at) != nullptr) return false;
    TTrial first, second;
    return StrictRecordAt(at, first) && (first.End == Limit || StrictRecordAt(first.End, second));
  }

  // Reads the records from `restart` on byte by byte, from as many bytes
  // as the decisions need (a window grown on demand), to the end of the file
  // or until a few records in a row have read as they should since the last
  // span; then gives the movie read last, for the reading in order to go on
  // after it.
  std::optional<THeld> ReadByteByByte(std::int64_t restart) {
    Base = restart;
    Bytes = File + (restart - FileStart);
    // The bytes read, though the file may have ended sooner than its size said.
    Limit = static_cast<std::size_t>(Records->HeldEnd() - restart);
    Known = 0;
    Grow(std::min(Limit, FirstWindow));

    std::optional<THeld> held;
    bool afterSpan = false;
    int inStep = 0;  // records read as they should since the last span
    std::size_t at = 0;
    TByteRange picture;  // of the record read last
    while (at < Limit) {
      // Up to the first damage, records are read as LoadFromFile reads them.
      const bool damageSeen = !Outcome().DamagedSpans.empty();
      TTrial trial;
      if (damageSeen ? StrictRecordAt(at, trial) || ProvenOddRecordAt(at, trial) : PlainRecordAt(at, trial, picture)) {
        picture = trial.Picture;
        FirstAfterSpanDropped = false;
        if (held) Keep(*held, trial.Movie->Number());
        const bool showsNumbering = damageSeen || LooksRead(*trial.Movie, {Bytes + at, Bytes + trial.End}, Version());
        // When that one was not kept, the next is the first after the span.
        const std::int32_t number = trial.Movie->Number();
        held = THeld{std::move(trial.Movie),
                     number,
                     Base + static_cast<std::int64_t>(at),
                     Base + static_cast<std::int64_t>(trial.End),
                     std::move(trial.Values),
                     afterSpan || FirstAfterSpanDropped,
                     showsNumbering};
        afterSpan = false;
        at = trial.End;
        if (++inStep >= RecordsToSettle && !held->AfterSpan) return held;
        continue;
      }
      inStep = 0;
      std::size_t damage = at;
      if (held) {
        if (!damageSeen || StartsLikeNextRecord(at, held->Number)) {
          Keep(*held);
        } else {
          damage = static_cast<std::size_t>(held->Start - Base);
        }
        held.reset();
      }
      const std::optional<std::size_t> next = NextRecordStart(damage + 1);
      const std::size_t end = next.value_or(Limit);
      Outcome().DamagedSpans.push_back(
          {Base + static_cast<std::int64_t>(damage), Base + static_cast<std::int64_t>(end) - 1, 0});
      at = end;
      afterSpan = true;
    }
    if (held) Keep(*held);
    return std::nullopt;
  }

  // Whether the file has the bytes before local offset `end`; takes them
  // in when they are not yet, with room to spare.
  bool Have(std::size_t end) { return end <= Known || Grow(end); }

  bool Grow(std::size_t end) {
    if (end > Limit || Known == Limit) return false;
    Known = std::min(Limit, std::max(end, 2 * Known));
    ZeroRuns = DamagingZeroRuns(Bytes, Known);
    return true;
  }

  CatalogVersion Version() const { return List.LoadedVersion; }

  TMovieList& List;
  rt::TStream& Stream;
  TEmptiedValuesTally Tally;
  TValueLayout Layout;
  rt::TBlockReader* Records = nullptr;         // of the file's bytes in the store
  TPlausibleTextsAhead* TextsAhead = nullptr;  // of the records read in order
  const std::uint8_t* File = nullptr;          // the bytes after the header
  std::int64_t FileStart = 0;                  // file offset of File[0]
  std::int64_t Base = 0;                       // file offset of Bytes[0], where the bytes are read byte by byte from
  const std::uint8_t* Bytes = nullptr;         // the file from Base on
  std::size_t Limit = 0;                       // the end of the file, as an offset in Bytes
  std::size_t Known = 0;                       // the bytes of Bytes taken in so far
  std::vector<TByteRange> ZeroRuns;            // in Bytes' first Known, in order
  std::optional<std::int32_t> LastNumber;      // of the movie kept last
  bool FirstAfterSpanDropped = false;          // the last Keep refused the first movie after a span
};

void LoadRecoveringFromStream(TMovieList& list, rt::TStream& stream) {
  // A FIFO or device cannot be read again from an earlier offset.
  if (stream.IsSpecialFile()) {
    list.LoadFromStream(stream);
    return;
  }
  TRecoveringLoad(list, stream).Run();
}

void LoadRecoveringFromFile(TMovieList& list, const std::string& fileName) {
  WrappingFailures(LoadFailureText, fileName, [&] {
    rt::TFileStream stream(fileName, rt::TFileMode::OpenRead);
    LoadRecoveringFromStream(list, stream);
  });
}

}  // namespace cat
