#include "conversion/streamed_save.h"

#include <algorithm>
#include <vector>

namespace conversion {

namespace {

// A failed save still reads every picture, so that one that cannot be read
// is logged as in a save that goes on.
void ReadThrough(rt::TStream& picture, std::int64_t size) {
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(size, rt::TStream::CopyChunkSize)));
  for (std::int64_t left = size; left > 0;) {
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, rt::TStream::CopyChunkSize));
    picture.ReadBuffer(chunk.data(), wanted);
    left -= static_cast<std::int64_t>(wanted);
  }
}

}  // namespace

template <typename TAction>
void TStreamedSave::Attempt(TAction action) {
  try {
    action();
  } catch (...) {
    // Kept as it is, so that it leaves with the message the save gave.
    Failure = std::current_exception();
  }
  // Removes the temporary now rather than at the end of the run.
  if (Failure) Writer.reset();
}

TStreamedSave::TStreamedSave(const cat::TMovieList& list, const std::string& fileName,
                             cat::CatalogVersion version) {
  Attempt([&] { Writer.emplace(list, fileName, version); });
}

void TStreamedSave::Write(const cat::TMovie& movie) {
  if (Writer) Attempt([&] { Writer->Write(movie); });
}

void TStreamedSave::Write(const cat::TMovie& movie, rt::TStream& picture, std::int64_t pictureSize) {
  if (!Writer) return ReadThrough(picture, pictureSize);
  std::exception_ptr pictureFailure;
  Attempt([&] {
    try {
      Writer->Write(movie, picture, pictureSize);
    } catch (const cat::EPictureReadError&) {
      // The picture's failure, not the save's.
      pictureFailure = std::current_exception();
    }
  });
  if (pictureFailure) std::rethrow_exception(pictureFailure);
}

void TStreamedSave::SyncToDisk() {
  if (Writer) Attempt([&] { Writer->SyncToDisk(); });
}

void TStreamedSave::Commit() {
  if (Failure) std::rethrow_exception(Failure);
  Writer->Commit();
}

}  // namespace conversion
