#include "tool/conversion_run.h"

#include <new>
#include <optional>

#include "catalog/movie.h"
#include "catalog/movie_list.h"
#include "runtime/filenames.h"
#include "tool/picture_file.h"

namespace tool {

namespace {

// Any version above 40 writes the newest format, 4.1.
constexpr cat::CatalogVersion TargetVersion = 99;

bool IsLinked(const cat::TMovie& movie) { return !movie.PictureData && !movie.Picture.empty(); }

void StorePicture(cat::TMovie& movie, const std::string& sourceFolder) {
  TPictureFile file(movie.Picture, sourceFolder);
  cat::TPictureData& data = movie.PictureData.emplace(file.Size());
  file.ReadAll(data.data());
  movie.Picture = rt::ExtractFileExt(movie.Picture);
}

// The failure's message, or nothing when the picture is now stored.
std::optional<std::string> TryStorePicture(cat::TMovie& movie, const std::string& sourceFolder) {
  try {
    StorePicture(movie, sourceFolder);
    return std::nullopt;
  } catch (const rt::Exception& e) {
    return e.Message;
  } catch (const std::bad_alloc&) {
    return OutOfMemoryText;
  }
}

}  // namespace

TConversionTotals RunConversion(const std::string& sourcePath, const std::string& targetPath,
                                const TConversionEvents& events) {
  const std::string source = rt::ExpandFileName(sourcePath);
  // The absolute source is a native path: only '/' separates its folders.
  const std::string sourceFolder = source.substr(0, source.rfind('/') + 1);

  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(source);

  TConversionTotals totals;
  totals.Movies = list->Count();
  for (int i = 0; i < totals.Movies; ++i) {
    const cat::TMovie& movie = *list->Items(i);
    if (IsLinked(movie)) ++totals.LinkedPictures;
    if (movie.PictureData) ++totals.AlreadyStored;
  }

  int done = 0;
  for (int i = 0; i < totals.Movies; ++i) {
    cat::TMovie& movie = *list->Items(i);
    if (!IsLinked(movie)) continue;
    if (events.Progress) events.Progress(done++, totals.LinkedPictures);
    const std::string picture = movie.Picture;
    const std::optional<std::string> failure = TryStorePicture(movie, sourceFolder);
    if (!failure) {
      ++totals.Stored;
      continue;
    }
    movie.PictureData.reset();
    movie.Picture.clear();
    ++totals.Failed;
    if (events.Log) events.Log(PictureFailureLine(movie, picture, *failure));
  }
  if (events.Progress) events.Progress(done, totals.LinkedPictures);

  list->SaveToFile(rt::ExpandFileName(targetPath, sourceFolder), TargetVersion);
  return totals;
}

std::string PictureFailureLine(const cat::TMovie& movie, const std::string& picture,
                               const std::string& message) {
  // Built by joining rather than printf: catalog texts may hold zero bytes.
  return "Movie num=" + std::to_string(movie.Number) + ", label=\"" + movie.MediaLabel +
         "\", title=\"" + movie.OriginalTitle + "\", picture=\"" + picture + "\" : " + message;
}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace tool
