#include "conversion/streamed_save.h"

namespace tool {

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

void TStreamedSave::Commit() {
  if (Failure) std::rethrow_exception(Failure);
  Writer->Commit();
}

}  // namespace tool
