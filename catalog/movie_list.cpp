#include "catalog/movie_list.h"

#include <new>

#include "runtime/exceptions.h"

namespace cat {

namespace {

constexpr const char* UnknownFileTypeText = "Cannot identify file type from header";

constexpr const char* LoadFailureText = "Unable to load file";
constexpr const char* SaveFailureText = "Unable to save file";

// Runs `action`; any failure, a lack of memory included, becomes
// `failureText` + " \"%s\": " followed by the inner message.
template <typename TAction>
void WrappingFailures(const char* failureText, const std::string& fileName, TAction action) {
  const auto failure = [&](const std::string& innerMessage) {
    return rt::Exception(std::string(failureText) + " \"" + fileName + "\": " + innerMessage);
  };
  try {
    action();
  } catch (const rt::Exception& inner) {
    throw failure(inner.Message);
  } catch (const std::bad_alloc&) {
    throw failure(rt::OutOfMemoryText);
  }
}

}  // namespace

TMovieList::~TMovieList() = default;

TMovie* TMovieList::Add() {
  // Held while it is appended, so that a failure destroys it.
  const TRef<TMovie> movie(TMovie::Create(&CustomFieldsProperties));
  AddItem(movie.get());
  return movie.get();
}

TMovie* TMovieList::Items(int index) const { return static_cast<TMovie*>(Get(index)); }

void TMovieList::Clear() { ClearItems(); }

void TMovieList::LoadFromStream(rt::TStream& stream) {
  LoadedVersion = IdentifyVersion(stream);
  Clear();
  if (LoadedVersion == 0) throw rt::Exception(UnknownFileTypeText);

  stream.SetPosition(SignatureSize);
  Properties.CatalogInfo1 = stream.ReadString();
  Properties.CatalogInfo2 = stream.ReadString();
  // Formats before 3.5 carry a fifth header string that nothing uses.
  if (LoadedVersion < FirstVersionWithFourHeaderStrings) stream.ReadString();
  Properties.CatalogInfo3 = stream.ReadString();
  Properties.CatalogInfo4 = stream.ReadString();
  if (LoadedVersion >= FirstVersionWithCustomFields) CustomFieldsProperties.ReadFromStream(stream, LoadedVersion);

  // No count is stored: records run to the end, and a damaged or cut-short
  // one ends the catalog after the last complete movie.
  while (stream.Position() < stream.Size()) {
    try {
      const TRef<TMovie> movie(TMovie::Create(&CustomFieldsProperties));
      movie->ReadFromStream(stream, LoadedVersion);
      AddItem(movie.get());
    } catch (const rt::Exception&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
}

void TMovieList::SaveToStream(rt::TStream& stream, CatalogVersion version) const {
  const std::string& signature = SignatureForWriting(version);
  stream.Write(signature.data(), signature.size());
  stream.WriteString(Properties.CatalogInfo1);
  stream.WriteString(Properties.CatalogInfo2);
  stream.WriteString(Properties.CatalogInfo3);
  stream.WriteString(Properties.CatalogInfo4);
  if (version >= FirstVersionWithCustomFields) CustomFieldsProperties.WriteToStream(stream, version);
  for (int index = 0; index < Count(); ++index) Items(index)->WriteToStream(stream, version);
}

void TMovieList::LoadFromFile(const std::string& fileName) {
  WrappingFailures(LoadFailureText, fileName, [&] {
    rt::TFileStream stream(fileName, rt::TFileMode::OpenRead);
    LoadFromStream(stream);
  });
}

void TMovieList::SaveToFile(const std::string& fileName, CatalogVersion version) const {
  // A target that cannot be created fails here, unwrapped; the old file
  // is replaced only by Commit, once every byte is on disk.
  rt::TReplacingFileStream stream(fileName);
  WrappingFailures(SaveFailureText, fileName, [&] {
    SaveToStream(stream, version);
    stream.Commit();
  });
}

}  // namespace cat
