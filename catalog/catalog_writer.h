#pragma once
// A catalog file written movie by movie, so that a caller can produce each
// movie's bytes just before its record and drop them right after.

#include <string>

#include "catalog/signatures.h"
#include "runtime/streams.h"

namespace cat {

class TMovie;
class TMovieList;

class TCatalogWriter {
public:
  // Creates a temporary beside `fileName` and writes the signature, the
  // header strings and the definitions block of `list`. A target that
  // cannot be created fails with "Cannot create file ..." unwrapped; later
  // failures, here and below, with "Unable to save file \"%s\": " + inner.
  TCatalogWriter(const TMovieList& list, const std::string& fileName, CatalogVersion version);
  TCatalogWriter(const TCatalogWriter&) = delete;
  TCatalogWriter& operator=(const TCatalogWriter&) = delete;

  // Appends the record of `movie`, a movie bound to the list's definitions.
  void Write(const TMovie& movie);
  // Puts the file in place of the target once every byte is on disk.
  // Without it the temporary is removed and the target stays as it was.
  void Commit();

private:
  std::string FileName;  // as given, for messages
  CatalogVersion Version;
  rt::TReplacingFileStream Stream;
};

}  // namespace cat
