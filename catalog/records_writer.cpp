/*
 * Holds records back either as a run of unchanged file bytes or in Gathered, and writes out the
 * one before filling the other, so that the stream keeps the order of the Write calls. A caller
 * must end with Flush to write what is still held.
 */
#include "catalog/records_writer.h"

#include <span>

#include "catalog/movie.h"

namespace cat {

void TRecordsWriter::Write(const TMovie& movie) {
  const std::span<const std::uint8_t> unchanged = movie.UnchangedRecord(Version, Prefetch);
  if (unchanged.empty()) {
    WriteHeldRun();
    movie.WriteNewRecord(Stream, Version, Gathered);
    WriteGatheredWhenFull();
    return;
  }
  // A run of 300 bytes at offset 1000 takes in a record at 1300; one at 1400 starts a new run.
  if (Held != nullptr && Held + HeldSize == unchanged.data()) {
    HeldSize += unchanged.size();
  } else {
    Flush();
    HeldIn = TRef<TMovieStore>(movie.Store);
    Held = unchanged.data();
    HeldSize = unchanged.size();
  }
  if (HeldSize >= MostHeldBack) WriteHeldRun();
}

void TRecordsWriter::Write(const TMovie& movie, rt::TStream& picture, std::int64_t pictureSize) {
  WriteHeldRun();
  movie.WriteWithPicture(Stream, Version, picture, pictureSize, Gathered);
  WriteGatheredWhenFull();
}

void TRecordsWriter::Flush() {
  WriteHeldRun();
  if (Gathered.Size() > 0) Gathered.WriteTo(Stream);
}

void TRecordsWriter::WriteGatheredWhenFull() {
  if (Gathered.Size() >= MostHeldBack) Gathered.WriteTo(Stream);
}

void TRecordsWriter::WriteHeldRun() {
  if (Held == nullptr) return;
  const std::uint8_t* held = Held;
  const std::size_t size = HeldSize;
  // Nothing stays held back when the write fails.
  Held = nullptr;
  HeldSize = 0;
  Stream.Write(held, size);
  // Let go only after the write, which reads the store's bytes.
  HeldIn.reset();
}

}  // namespace cat
