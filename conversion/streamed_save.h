#pragma once
// A conversion's save, written movie by movie as the run goes, that a
// failure stops without stopping the run: every picture is still tried and
// logged, and the first failure (creating the target included) leaves from
// Commit, the one place where the save as a whole succeeds or fails.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "catalog/catalog_writer.h"

namespace conversion {

class TStreamedSave {
public:
  TStreamedSave(const cat::TMovieList& list, const std::string& fileName, cat::CatalogVersion version,
                const rt::TBackupPolicy& backup = {});

  // Writes the movie's record, unless the save has failed already.
  void Write(const cat::TMovie& movie);
  // Writes the record with the `pictureSize` bytes of `picture` stored in
  // it; once the save has failed, reads the picture through instead. Either
  // way a picture that cannot be read to its end leaves with its read
  // failure (cat::EPictureReadError or rt::EReadError) and nothing of the
  // record stays written.
  void Write(const cat::TMovie& movie, rt::TStream& picture, std::int64_t pictureSize);
  // Puts every record on disk, unless the save has failed already; a
  // failure leaves from Commit().
  void SyncToDisk();
  // Replaces the target, or throws the first failure; the target is then
  // untouched.
  void Commit();
  // Whether a failure waits for Commit().
  bool Failed() const { return Failure != nullptr; }
  // The backup Commit() made of the replaced target, empty when none.
  std::string BackupPath() const { return Writer ? Writer->BackupPath() : std::string(); }

private:
  template <typename TAction>
  void Attempt(TAction action);

  std::optional<cat::TCatalogWriter> Writer;
  std::exception_ptr Failure;
};

}  // namespace conversion
