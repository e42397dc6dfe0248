#include "catalog/catalog_writer.h"

#include <optional>

#include "catalog/file_failures.h"
#include "catalog/movie.h"
#include "catalog/movie_list.h"

namespace cat {

TCatalogWriter::TCatalogWriter(const TMovieList& list, const std::string& fileName, CatalogVersion version,
                               const rt::TBackupPolicy& backup)
    : FileName(fileName), Version(version), Stream(fileName, SignatureStart, backup), Records(Stream, version) {
  WrappingFailures(SaveFailureText, FileName, [&] { list.SaveHeaderToStream(Stream, Version); });
}

void TCatalogWriter::Write(const TMovie& movie) {
  WrappingFailures(SaveFailureText, FileName, [&] { Records.Write(movie); });
}

void TCatalogWriter::Write(const TMovie& movie, rt::TStream& picture, std::int64_t pictureSize) {
  std::optional<std::string> pictureFailure;
  bool systemFailure = false;
  WrappingFailures(SaveFailureText, FileName, [&] {
    // The records held back go first: the picture's failure takes back only its own.
    Records.Flush();
    const std::int64_t recordStart = Stream.Position();
    try {
      Records.Write(movie, picture, pictureSize);
      return;
    } catch (const rt::EReadError& failure) {
      // The target is only written to: a read error is the picture's.
      pictureFailure = failure.Message;
      systemFailure = dynamic_cast<const rt::ESystemReadError*>(&failure) != nullptr;
    }
    Stream.SetSize(recordStart);
  });
  if (pictureFailure) throw EPictureReadError(*pictureFailure, systemFailure);
}

void TCatalogWriter::SyncToDisk() {
  WrappingFailures(SaveFailureText, FileName, [&] {
    Records.Flush();
    Stream.SyncToDisk();
  });
}

void TCatalogWriter::Commit() {
  // Once the file is in place the save did not fail: that failure is told
  // as it is, not as one that left the old file.
  std::optional<rt::EUnconfirmedWrite> unconfirmed;
  WrappingFailures(SaveFailureText, FileName, [&] {
    Records.Flush();
    try {
      Stream.Commit();
    } catch (const rt::EUnconfirmedWrite& failure) {
      unconfirmed = failure;
    }
  });
  if (unconfirmed) throw *unconfirmed;
}

}  // namespace cat
