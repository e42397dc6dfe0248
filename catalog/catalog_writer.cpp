#include "catalog/catalog_writer.h"

#include "catalog/file_failures.h"
#include "catalog/movie.h"
#include "catalog/movie_list.h"

namespace cat {

TCatalogWriter::TCatalogWriter(const TMovieList& list, const std::string& fileName, CatalogVersion version)
    : FileName(fileName), Version(version), Stream(fileName) {
  WrappingFailures(SaveFailureText, FileName, [&] { list.SaveHeaderToStream(Stream, Version); });
}

void TCatalogWriter::Write(const TMovie& movie) {
  WrappingFailures(SaveFailureText, FileName, [&] { movie.WriteToStream(Stream, Version); });
}

void TCatalogWriter::Commit() {
  WrappingFailures(SaveFailureText, FileName, [&] { Stream.Commit(); });
}

}  // namespace cat
