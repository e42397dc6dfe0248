#include "catalog/records_writer.h"

#include <span>

#include "catalog/movie.h"

namespace cat {

void TRecordsWriter::Write(const TMovie& movie) {
  const std::span<const std::uint8_t> unchanged = movie.UnchangedRecord(Version, Prefetch);
  if (unchanged.empty()) {
    Flush();
    movie.WriteNewRecord(Stream, Version, Scratch);
    return;
  }
  if (Held != nullptr && Held + HeldSize == unchanged.data()) {
    HeldSize += unchanged.size();
  } else {
    Flush();
    HeldIn = TRef<TMovieStore>(movie.Store);
    Held = unchanged.data();
    HeldSize = unchanged.size();
  }
  if (HeldSize >= MostHeldBack) Flush();
}

void TRecordsWriter::Write(const TMovie& movie, rt::TStream& picture, std::int64_t pictureSize) {
  Flush();
  movie.WriteWithPicture(Stream, Version, picture, pictureSize, Scratch);
}

void TRecordsWriter::Flush() {
  if (Held == nullptr) return;
  const std::uint8_t* held = Held;
  const std::size_t size = HeldSize;
  // Nothing stays held back when the write fails.
  Held = nullptr;
  HeldSize = 0;
  Stream.Write(held, size);
  HeldIn.reset();
}

}  // namespace cat
