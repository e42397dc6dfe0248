#pragma once
// The in-memory catalog and the catalog file: signature, header strings,
// definitions block and movie records up to the end of the file.

#include <string>
#include <vector>

#include "catalog/custom_fields.h"
#include "catalog/final_movies.h"
#include "catalog/interfaces.h"
#include "catalog/load_outcome.h"
#include "catalog/movie.h"
#include "catalog/movie_store.h"
#include "catalog/signatures.h"
#include "runtime/streams.h"
#include "runtime/translation.h"

namespace cat {

// A file that does not start with a catalog signature.
inline constexpr const char* UnknownFileTypeText = N_("Cannot identify file type from header");

class TMovieProperties {
public:
  std::string CatalogInfo1;
  std::string CatalogInfo2;
  std::string CatalogInfo3;
  std::string CatalogInfo4;
};

class TMovieList : public TInterfacedObjectList, public IMovieCollection {
public:
  TMovieList() = default;
  static TMovieList* Create() { return New<TMovieList>(); }

  // A new movie bound to CustomFieldsProperties, appended and returned.
  TMovie* Add();
  TMovie* Items(int index) const;  // "List index out of bounds (%d)"
  void Clear();                    // releases every movie

  // Replaces the movies and header strings, adds the file's definitions.
  // A damaged or cut-short movie record ends the movies after the last
  // complete one, and the load succeeds: LoadOutcome tells. Failures before
  // the movie records, and a read the system refuses or a lack of memory
  // anywhere, fail it: "Unable to load file \"%s\": " + inner.
  void LoadFromFile(const std::string& fileName);
  // Replaces the file only when everything is written and on disk (a
  // TCatalogWriter given every movie). A target that cannot be created
  // fails with "Cannot create file ..." unwrapped; later failures with
  // "Unable to save file \"%s\": " + inner, and the old file stays as it was.
  void SaveToFile(const std::string& fileName, CatalogVersion version) const;

  // The same load and save on a stream, unwrapped: what LoadFromFile and
  // SaveToFile do between opening and closing the file.
  void LoadFromStream(rt::TStream& stream);
  void SaveToStream(rt::TStream& stream, CatalogVersion version) const;
  // What precedes the movie records: signature, header strings and the
  // definitions block where the version has one.
  void SaveHeaderToStream(rt::TStream& stream, CatalogVersion version) const;
  // The same part of a load: resets LoadOutcome (not Complete, the file's
  // size, CompleteEnd where the records start), identifies the version,
  // clears the movies and reads the header and definitions. The stream is
  // left at the first record.
  void LoadHeaderFromStream(rt::TStream& stream, TEmptiedValuesTally& tally);
  // Where the loaded version's records put their custom values.
  TValueLayout RecordLayout();

  // The version the last load identified (0 before any, or when none was).
  CatalogVersion LoadedVersion = 0;
  // Reset by every load. A load that fails is not Complete.
  TLoadOutcome LoadOutcome;
  // One entry per field that lost something, in the definitions' order.
  std::vector<TEmptiedValues> EmptiedValues;
  // When set, told by every load of its header and of each movie it has
  // made final; the plain load makes every movie final as it adds it.
  IFinalMovies* FinalMovies = nullptr;

  // Declared in reverse order of destruction: Properties goes first, then
  // the definitions, then the base list releases the movies.
  TCustomFieldsProperties CustomFieldsProperties;
  TMovieProperties Properties;

  // IMovieCollection
  TRef<IMovieRecord> AddMovie() override;
  TRef<IMovieRecord> GetMovie(std::int32_t index) override;

protected:
  ~TMovieList() override;

private:
  // A movie bound to CustomFieldsProperties, placed in the store, not yet added.
  TMovie* NewMovie() { return TMovie::CreateIn(CurrentStore(), &CustomFieldsProperties); }
  TMovieStore& CurrentStore();

  // Where the movies added from now on are placed, made when first needed;
  // every load and Clear start a new one, which the movies of the old one
  // keep as long as they need it.
  TRef<TMovieStore> Store;

  // It appends the movies it has read and proven.
  friend class TRecoveringLoad;
};

}  // namespace cat
