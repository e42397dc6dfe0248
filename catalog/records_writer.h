#pragma once
// Movie records written to a stream one after another, as a save writes
// them, in writes of about a megabyte instead of one or more per record:
// records that would be written as they were read, and that follow one
// another in the file they were read from, go as one block straight from
// that file's bytes; records written anew are gathered in one buffer.

#include <cstddef>
#include <cstdint>

#include "catalog/interfaces.h"
#include "catalog/movie_store.h"
#include "catalog/signatures.h"
#include "runtime/prefetch_cursor.h"
#include "runtime/record_builder.h"
#include "runtime/streams.h"

namespace cat {

class TMovie;

class TRecordsWriter {
public:
  // What is held back is written once it is this much: pieces as large as
  // a file stream's buffer, which it writes without copying them. Larger
  // writes are no faster, and the system may stall on making room for them
  // in its cache.
  static constexpr std::size_t MostHeldBack = std::size_t{1024} * 1024;

  TRecordsWriter(rt::TStream& stream, CatalogVersion version) : Stream(stream), Version(version) {}
  TRecordsWriter(const TRecordsWriter&) = delete;
  TRecordsWriter& operator=(const TRecordsWriter&) = delete;

  // Appends the record of `movie`; it may be held back until a later call
  // or Flush().
  void Write(const TMovie& movie);
  // Appends the record of `movie` with the `pictureSize` bytes of `picture`
  // as its stored picture (TMovie::WriteToStream), after what is held back.
  void Write(const TMovie& movie, rt::TStream& picture, std::int64_t pictureSize);
  // Writes what is held back.
  void Flush();

private:
  void WriteHeldRun();
  void WriteGatheredWhenFull();

  rt::TStream& Stream;
  CatalogVersion Version;
  rt::TPrefetchCursor Prefetch;
  // Records written anew, held back; only one of these and the run below
  // holds anything at a time.
  rt::TRecordBuilder Gathered;
  // A run of records copied as they were read, held back in the bytes of
  // `HeldIn`, which keeps them.
  TRef<TMovieStore> HeldIn;
  const std::uint8_t* Held = nullptr;
  std::size_t HeldSize = 0;
};

}  // namespace cat
