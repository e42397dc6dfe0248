#include "tool/conversion_run.h"

#include <optional>

#include "catalog/movie.h"
#include "catalog/movie_list.h"
#include "runtime/filenames.h"
#include "tool/failure_text.h"
#include "tool/picture_file.h"

namespace tool {

namespace {

// Any version above 40 writes the newest format, 4.1.
constexpr cat::CatalogVersion TargetVersion = 99;

enum class TPictureAction { Store, Examine };

bool IsLinked(const cat::TMovie& movie) { return !movie.PictureData && !movie.Picture.empty(); }

void StorePicture(cat::TMovie& movie, const std::string& sourceFolder) {
  TPictureFile file(movie.Picture, sourceFolder);
  cat::TPictureData& data = movie.PictureData.emplace(file.Size());
  file.ReadAll(data.data());
  movie.Picture = rt::ExtractFileExt(movie.Picture);
}

// The failure's message, or nothing when the picture is now stored (or,
// when only examining, would be).
std::optional<std::string> TryPicture(cat::TMovie& movie, const std::string& sourceFolder, TPictureAction action) {
  try {
    if (action == TPictureAction::Examine) {
      TPictureFile(movie.Picture, sourceFolder).ReadStart();
    } else {
      StorePicture(movie, sourceFolder);
    }
    return std::nullopt;
  } catch (...) {
    // Whatever one picture throws, the run goes on with the next movie.
    return CurrentFailureText();
  }
}

struct TLoadedSource {
  cat::TRef<cat::TMovieList> List;
  std::string Folder;
};

TLoadedSource LoadSource(const std::string& sourcePath) {
  const std::string source = rt::ExpandFileName(sourcePath);
  // Split where the browse buttons split a field's text: at the last '/',
  // '\\' or ':'.
  TLoadedSource loaded{cat::TRef<cat::TMovieList>(cat::TMovieList::Create()), rt::ExtractFilePath(source)};
  loaded.List->LoadFromFile(source);
  return loaded;
}

// The one walk over the movies, shared by the conversion and the check so
// that both report the same pictures with the same lines.
TConversionTotals VisitLinkedPictures(cat::TMovieList& list, const std::string& sourceFolder,
                                      const TConversionEvents& events, TPictureAction action) {
  TConversionTotals totals;
  totals.Movies = list.Count();
  for (int i = 0; i < totals.Movies; ++i) {
    const cat::TMovie& movie = *list.Items(i);
    if (IsLinked(movie)) ++totals.LinkedPictures;
    if (movie.PictureData) ++totals.AlreadyStored;
  }

  int done = 0;
  for (int i = 0; i < totals.Movies; ++i) {
    cat::TMovie& movie = *list.Items(i);
    if (!IsLinked(movie)) continue;
    if (events.Progress) events.Progress(done++, totals.LinkedPictures);
    const std::string picture = movie.Picture;
    const std::optional<std::string> failure = TryPicture(movie, sourceFolder, action);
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
  return totals;
}

}  // namespace

TConversionTotals RunConversion(const std::string& sourcePath, const std::string& targetPath,
                                const TConversionEvents& events) {
  const TLoadedSource source = LoadSource(sourcePath);
  const TConversionTotals totals = VisitLinkedPictures(*source.List, source.Folder, events, TPictureAction::Store);
  source.List->SaveToFile(rt::ExpandFileName(targetPath, source.Folder), TargetVersion);
  return totals;
}

TConversionTotals CheckConversion(const std::string& sourcePath, const TConversionEvents& events) {
  const TLoadedSource source = LoadSource(sourcePath);
  return VisitLinkedPictures(*source.List, source.Folder, events, TPictureAction::Examine);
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
