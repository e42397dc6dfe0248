#include "catalog/movie_list.h"

#include "catalog/catalog_writer.h"
#include "catalog/emptied_values_tally.h"
#include "catalog/file_failures.h"
#include "catalog/records_writer.h"
#include "catalog/unreferenced_movie.h"
#include "runtime/exceptions.h"
#include "runtime/file_stream.h"

namespace cat {

TMovieList::~TMovieList() = default;

TMovie* TMovieList::Add() {
  // Held while it is appended, so that a failure destroys it.
  const TRef<TMovie> movie(NewMovie());
  AddItem(movie.get());
  return movie.get();
}

TMovie* TMovieList::Items(int index) const { return static_cast<TMovie*>(Get(index)); }

void TMovieList::Clear() {
  ClearItems();
  Store.reset();
}

TMovieStore& TMovieList::CurrentStore() {
  if (!Store) Store = TRef<TMovieStore>(TMovieStore::Create());
  return *Store;
}

void TMovieList::LoadHeaderFromStream(rt::TStream& stream, TEmptiedValuesTally& tally) {
  LoadOutcome = TLoadOutcome();
  LoadOutcome.Complete = false;
  LoadOutcome.FileSize = stream.Size();
  EmptiedValues.clear();
  LoadedVersion = IdentifyVersion(stream);
  Clear();
  if (LoadedVersion == 0) throw rt::Exception(rt::Translated(UnknownFileTypeText));

  stream.SetPosition(SignatureSize);
  Properties.CatalogInfo1 = stream.ReadString();
  Properties.CatalogInfo2 = stream.ReadString();
  // Formats before 3.5 carry a fifth header string that nothing uses.
  if (LoadedVersion < FirstVersionWithFourHeaderStrings) stream.ReadString();
  Properties.CatalogInfo3 = stream.ReadString();
  Properties.CatalogInfo4 = stream.ReadString();
  if (LoadedVersion >= FirstVersionWithCustomFields) {
    CustomFieldsProperties.ReadFromStream(stream, LoadedVersion, &tally);
  }
  LoadOutcome.CompleteEnd = stream.Position();
}

TValueLayout TMovieList::RecordLayout() {
  return LoadedVersion >= FirstVersionWithCustomFields ? CustomFieldsProperties.ValueLayout() : TValueLayout();
}

void TMovieList::LoadFromStream(rt::TStream& stream) {
  TEmptiedValuesTally tally;
  LoadHeaderFromStream(stream, tally);

  // No count is stored: records run to the end, and a damaged or cut-short
  // one ends the catalog after the last complete movie. A read the system
  // refuses or a lack of memory is no damage of the file: it fails the load.
  const TValueLayout layout = RecordLayout();
  if (FinalMovies != nullptr) FinalMovies->HeaderRead(*this);
  // Read whole into the store: the movies' texts are views of these bytes.
  const auto expected = static_cast<std::size_t>(stream.BytesLeft());
  std::uint8_t* bytes = CurrentStore().FileBytes(expected, LoadedVersion);
  rt::TBlockReader records(stream, bytes, expected);
  // The records of a large file place many movies: their blocks are
  // faulted in off this thread.
  const std::unique_ptr<rt::TChunksAhead> blocksAhead = CurrentStore().BlocksMadeAhead(expected);
  // Damage is a record that does not read to its end; where it starts says
  // all there is to say, as every such record fails with the same read error.
  bool damaged = false;
  while (records.Position() < records.Size()) {
    try {
      TUnreferencedMovie movie(NewMovie());
      movie->ReadFromBlocks(records, LoadedVersion, layout, &tally);
      // Appended before it is let go: a list that cannot grow leaves it to the holder.
      AddNewItem(movie.get());
      const TMovie& added = *movie.Release();
      tally.MovieComplete(added.Number());
      if (FinalMovies != nullptr) FinalMovies->MovieFinal(added);
    } catch (const rt::ESystemReadError&) {
      throw;
    } catch (const rt::Exception&) {
      tally.MovieDiscarded();
      damaged = true;
      break;
    }
    ++LoadOutcome.MoviesRead;
    LoadOutcome.CompleteEnd = records.Position();
  }
  records.SyncStream();
  LoadOutcome.Complete = !damaged;
  EmptiedValues = tally.InOrderOf(CustomFieldsProperties);
}

void TMovieList::SaveHeaderToStream(rt::TStream& stream, CatalogVersion version) const {
  const std::string& signature = SignatureForWriting(version);
  stream.Write(signature.data(), signature.size());
  stream.WriteString(Properties.CatalogInfo1);
  stream.WriteString(Properties.CatalogInfo2);
  stream.WriteString(Properties.CatalogInfo3);
  stream.WriteString(Properties.CatalogInfo4);
  if (version >= FirstVersionWithCustomFields) CustomFieldsProperties.WriteToStream(stream, version);
}

void TMovieList::SaveToStream(rt::TStream& stream, CatalogVersion version) const {
  SaveHeaderToStream(stream, version);
  TRecordsWriter records(stream, version);
  for (int index = 0; index < Count(); ++index) records.Write(*Items(index));
  records.Flush();
}

void TMovieList::LoadFromFile(const std::string& fileName) {
  WrappingFailures(LoadFailureText, fileName, [&] {
    rt::TFileStream stream(fileName, rt::TFileMode::OpenRead);
    LoadFromStream(stream);
  });
}

void TMovieList::SaveToFile(const std::string& fileName, CatalogVersion version) const {
  TCatalogWriter writer(*this, fileName, version);
  for (int index = 0; index < Count(); ++index) writer.Write(*Items(index));
  writer.Commit();
}

}  // namespace cat
