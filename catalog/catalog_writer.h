#pragma once
// A catalog file written movie by movie, so that a caller can produce each
// movie's bytes just before its record and drop them right after.

#include <cstdint>
#include <string>

#include "catalog/records_writer.h"
#include "catalog/signatures.h"
#include "runtime/exceptions.h"
#include "runtime/replacing_file_stream.h"
#include "runtime/streams.h"

namespace cat {

// A picture that could not be read to its end while its record was being
// written; the message is the read failure's own. The record is taken
// back: the file ends where it began.
class EPictureReadError : public rt::Exception {
public:
  // `systemFailure`: the system refused the read (rt::ESystemReadError),
  // rather than the file ending early.
  EPictureReadError(std::string message, bool systemFailure)
      : Exception(std::move(message)), SystemFailure(systemFailure) {}
  bool SystemFailure;
};

class TMovie;
class TMovieList;

class TCatalogWriter {
public:
  // Creates a temporary beside `fileName` and writes the signature, the
  // header strings and the definitions block of `list`. A target that
  // cannot be created fails with "Cannot create file ..." unwrapped; later
  // failures, here and below, with "Unable to save file \"%s\": " + inner.
  // `backup`: whether and how Commit() keeps the file it replaces.
  TCatalogWriter(const TMovieList& list, const std::string& fileName, CatalogVersion version,
                 const rt::TBackupPolicy& backup = {});
  TCatalogWriter(const TCatalogWriter&) = delete;
  TCatalogWriter& operator=(const TCatalogWriter&) = delete;

  // Appends the record of `movie`, a movie bound to the list's definitions.
  // A record copied as it was read may reach the file only with a later
  // call, whose failure is then its own; the movie need not stay alive.
  void Write(const TMovie& movie);
  // Appends the record of `movie` with the `pictureSize` bytes of `picture`
  // as its stored picture, copied in bounded chunks. A picture that ends
  // early or fails to read leaves as EPictureReadError; the caller may then
  // write the movie again without it.
  void Write(const TMovie& movie, rt::TStream& picture, std::int64_t pictureSize);
  // Puts every byte on disk; what is left for Commit() is the rename.
  void SyncToDisk();
  // Puts the file in place of the target once every byte is on disk.
  // Without it the temporary is removed and the target stays as it was.
  // A failure to confirm the rename on disk leaves unwrapped, as
  // rt::EUnconfirmedWrite: the target is the new file then.
  void Commit();
  // The backup Commit() made, empty when none.
  const std::string& BackupPath() const { return Stream.BackupPath(); }

private:
  std::string FileName;  // as given, for messages
  CatalogVersion Version;
  rt::TReplacingFileStream Stream;
  TRecordsWriter Records;
};

}  // namespace cat
