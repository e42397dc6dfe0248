#include "conversion/streamed_save.h"

#include <cstddef>
#include <cstdint>

namespace conversion {

namespace {

// Where a failed save still copies every picture, so that one that cannot
// be read is logged as in a save that goes on.
class TDiscardingStream : public rt::TStream {
public:
  std::size_t Read(void*, std::size_t) override { return 0; }
  void Write(const void*, std::size_t count) override { Written += static_cast<std::int64_t>(count); }
  std::int64_t Position() const override { return Written; }
  void SetPosition(std::int64_t) override {}
  std::int64_t Size() const override { return Written; }

private:
  std::int64_t Written = 0;
};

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

TStreamedSave::TStreamedSave(const cat::TMovieList& list, const std::string& fileName, cat::CatalogVersion version,
                             const rt::TBackupPolicy& backup) {
  Attempt([&] { Writer.emplace(list, fileName, version, backup); });
}

void TStreamedSave::Write(const cat::TMovie& movie) {
  if (Writer) Attempt([&] { Writer->Write(movie); });
}

void TStreamedSave::Write(const cat::TMovie& movie, rt::TStream& picture, std::int64_t pictureSize) {
  if (!Writer) return TDiscardingStream().CopyFrom(picture, pictureSize);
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
