#pragma once
// The in-memory catalog and the catalog file: signature, header strings,
// definitions block and movie records up to the end of the file.

#include <string>

#include "catalog/custom_fields.h"
#include "catalog/interfaces.h"
#include "catalog/movie.h"
#include "runtime/streams.h"

namespace cat {

using CatalogVersion = int;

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
  // Failures before the movie records: "Unable to load file \"%s\": " + inner.
  void LoadFromFile(const std::string& fileName);
  // Replaces the file only when everything is written and on disk.
  void SaveToFile(const std::string& fileName, CatalogVersion version) const;

  // The same load and save on a stream, unwrapped: what LoadFromFile and
  // SaveToFile do between opening and closing the file.
  void LoadFromStream(rt::TStream& stream);
  void SaveToStream(rt::TStream& stream, CatalogVersion version) const;

  // The version the last load identified (0 before any).
  CatalogVersion LoadedVersion = 0;

  TMovieProperties Properties;
  TCustomFieldsProperties CustomFieldsProperties;

  // IMovieCollection
  TRef<IMovieRecord> AddMovie() override;
  TRef<IMovieRecord> GetMovie(std::int32_t index) override;

protected:
  // Releases every movie only after the definitions are gone (members are
  // destroyed after this body, the base list last).
  ~TMovieList() override;
};

}  // namespace cat
