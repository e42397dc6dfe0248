#include "conversion/conversion_run.h"

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <vector>

#include "catalog/movie.h"
#include "catalog/movie_list.h"
#include "catalog/recovering_load.h"
#include "conversion/damaged_source.h"
#include "conversion/emptied_values_text.h"
#include "conversion/failure_text.h"
#include "conversion/lasting_failure.h"
#include "conversion/picture_file.h"
#include "conversion/picture_read_ahead.h"
#include "conversion/picture_resolution.h"
#include "conversion/records_written_ahead.h"
#include "conversion/shown_text.h"
#include "conversion/source_folders.h"
#include "conversion/streamed_save.h"
#include "conversion/system_text.h"
#include "runtime/filenames.h"
#include "runtime/streams.h"
#include "runtime/translation.h"

namespace conversion {

namespace {

// Any version above 40 writes the newest format, 4.1.
constexpr cat::CatalogVersion TargetVersion = 99;

// What the walk does with a linked picture found at `path`; throws when it
// cannot be used, and then has changed nothing outside the movie.
using TPictureStep = std::function<void(cat::TMovie& movie, const std::string& path)>;
// Called for every movie, in order, after its picture step; `storedNow`
// tells that the step has just succeeded on the movie's linked picture.
using TMovieDone = std::function<void(cat::TMovie& movie, bool storedNow)>;

// Stores the picture in the movie's record as the record is written: its
// bytes go from the file to the target in bounded chunks.
void StorePicture(cat::TMovie& movie, const std::string& path, TStreamedSave& save, TPictureReadAhead& readAhead) {
  TPictureFile file = readAhead.Open(path);
  movie.SetPicture(rt::ExtractFileExt(movie.Picture()));
  save.Write(movie, file.Content(), static_cast<std::int64_t>(file.Size()));
  readAhead.PictureRead(file.Content().WaitedForDisk());
}

// The files the walk will open, in its order: the pictures found.
std::vector<std::string> PathsToOpen(const TResolvedPictures& found) {
  std::vector<std::string> paths;
  for (const TMoviePicture& picture : found) {
    if (picture.Found.Failure.empty()) paths.push_back(picture.Found.Path);
  }
  return paths;
}

void ExaminePicture(const std::string& path) { TPictureFile(path).ReadStart(); }

struct TPictureFailure {
  std::string Message;     // as the log shows it (UTF-8)
  bool KeepsLink = false;  // the system failed, not the picture: it may be tried again
};

// The failure, or nothing when the step succeeded. The paths in the message
// are decoded from the catalog's code page, the system's reason from the
// locale's encoding.
std::optional<TPictureFailure> TryPicture(cat::TMovie& movie, const TResolvedPicture& found, const TPictureStep& step,
                                          const TCodePage& codePage) {
  if (!found.Failure.empty()) return TPictureFailure{ShownFileText(found.Failure, codePage)};
  try {
    step(movie, found.Path);
    return std::nullopt;
  } catch (const rt::EFOpenError& failure) {
    const std::string systemText = SystemTextInUtf8(failure.SystemText);
    return TPictureFailure{rt::EFOpenError::Text(ShownFileText(failure.Path, codePage), systemText),
                           CurrentFailureIsTheSystems()};
  } catch (const rt::ESystemReadError& failure) {
    return TPictureFailure{SystemTextInUtf8(failure.Message), true};
  } catch (...) {
    // Whatever one picture throws, the run goes on with the next movie.
    return TPictureFailure{CurrentFailureText(), CurrentFailureIsTheSystems()};
  }
}

struct TLoadedSource {
  std::string Path;  // absolute, as loaded
  cat::TRef<cat::TMovieList> List;
  TSourceFolders Folders;
};

TLoadedSource SourceToLoad(const std::string& sourcePath) {
  const std::string path = rt::ResolvedFileName(sourcePath);
  return {path, cat::TRef<cat::TMovieList>(cat::TMovieList::Create()), SourceFoldersOf(path)};
}

// Loads the source, telling `finalMovies` when given of what the load has
// made final, and, when its records end before the file does, says so
// ahead of any picture line, with one line per damaged span read past.
void LoadSource(TLoadedSource& source, const TConversionEvents& events, const TConversionOptions& options,
                cat::IFinalMovies* finalMovies = nullptr) {
  cat::TMovieList& list = *source.List;
  list.FinalMovies = finalMovies;
  if (options.Recover) {
    cat::LoadRecoveringFromFile(list, source.Path);
  } else {
    list.LoadFromFile(source.Path);
  }
  list.FinalMovies = nullptr;
  const cat::TLoadOutcome& outcome = list.LoadOutcome;
  if (outcome.Complete) return;
  if (events.Log) {
    const std::string shown = ShownFileText(source.Path, options.CodePage);
    events.Log(DamagedCatalogLine(shown, outcome));
    for (const cat::TDamagedSpan& span : outcome.DamagedSpans) events.Log(DamagedSpanLine(shown, span));
  }
  if (events.Observer) events.Observer->CatalogDamaged(CatalogDamagedEvent(source.Path, outcome, options.CodePage));
}

struct TWalk {
  const TConversionEvents& Events;
  const TConversionOptions& Options;
  TResolvedPictures Found;  // from ResolvePictures
  bool ListFound = false;   // log a line for each picture that a name rule found
};

// What the catalog holds before the walk: movies, linked and stored pictures.
TConversionTotals PicturesBefore(const cat::TMovieList& list) {
  TConversionTotals totals;
  totals.SourceLoad = list.LoadOutcome;
  totals.Movies = list.Count();
  for (int i = 0; i < totals.Movies; ++i) {
    const cat::TMovie& movie = *list.Items(i);
    if (IsLinked(movie)) ++totals.LinkedPictures;
    if (movie.PictureData) ++totals.AlreadyStored;
  }
  return totals;
}

// Each event goes to the log as a line and to the observer as data.
void ReportFailure(const TWalk& walk, const cat::TMovie& movie, const std::string& picture,
                   const TPictureFailure& failure) {
  const TConversionEvents& events = walk.Events;
  const std::string message = failure.Message + (failure.KeepsLink ? rt::Translated(LinkKeptText) : "");
  if (events.Log) events.Log(PictureFailureLine(movie, picture, message, walk.Options.CodePage));
  if (events.Observer) {
    events.Observer->PictureFailed(
        PictureFailedEvent(movie, picture, message, failure.KeepsLink, walk.Options.CodePage));
  }
}

void ReportFound(const TWalk& walk, const cat::TMovie& movie, const std::string& picture,
                 const TResolvedPicture& found) {
  const TConversionEvents& events = walk.Events;
  if (walk.ListFound && events.Log) {
    events.Log(PictureFoundLine(movie, found.Path, NameRulesText(found.FoundBy), walk.Options.CodePage));
  }
  if (events.Observer) {
    events.Observer->PictureFound(PictureFoundEvent(movie, picture, found.Path, found.FoundBy, walk.Options.CodePage));
  }
}

void ReportEmptied(const TWalk& walk, const cat::TEmptiedValues& emptied) {
  const TConversionEvents& events = walk.Events;
  if (events.Log) events.Log(EmptiedValuesLine(emptied, walk.Options.CodePage));
  if (events.Observer) events.Observer->ValuesEmptied(ValuesEmptiedEvent(emptied, walk.Options.CodePage));
}

// The one walk over the movies, shared by the conversion and the check so
// that both report the same pictures with the same lines.
TConversionTotals VisitMovies(cat::TMovieList& list, const TWalk& walk, const TPictureStep& pictureStep,
                              const TMovieDone& movieDone) {
  const TConversionEvents& events = walk.Events;
  TConversionTotals totals = PicturesBefore(list);

  int done = 0;
  for (int i = 0; i < totals.Movies; ++i) {
    cat::TMovie& movie = *list.Items(i);
    bool storedNow = false;
    if (IsLinked(movie)) {
      if (events.Progress) events.Progress(done++, totals.LinkedPictures);
      const std::string picture = movie.Picture();
      const TResolvedPicture& found = PictureOf(walk.Found, static_cast<std::size_t>(i));
      const std::optional<TPictureFailure> failure = TryPicture(movie, found, pictureStep, walk.Options.CodePage);
      if (failure) {
        // A picture the disk or the rights failed keeps its path, so that
        // the user can try again; one that is not there loses it.
        movie.PictureData.reset();
        movie.SetPicture(failure->KeepsLink ? picture : std::string());
        ++totals.Failed;
        ReportFailure(walk, movie, picture, *failure);
      } else {
        storedNow = true;
        ++totals.Stored;
        if (found.FoundBy.Any()) {
          ++totals.FoundByNameRules;
          ReportFound(walk, movie, picture, found);
        }
      }
    }
    if (movieDone) movieDone(movie, storedNow);
  }
  if (events.Progress) events.Progress(done, totals.LinkedPictures);
  for (const cat::TEmptiedValues& emptied : list.EmptiedValues) {
    totals.EmptiedValues += EmptiedValuesCount(emptied);
    ReportEmptied(walk, emptied);
  }
  return totals;
}

}  // namespace

TConversionTotals RunConversion(const std::string& sourcePath, const std::string& targetPath,
                                const TConversionEvents& events, const TConversionOptions& options) {
  TLoadedSource source = SourceToLoad(sourcePath);
  const std::string target = rt::ResolvedFileName(targetPath, source.Folders.Given);
  // Asked after every movie too, not only after pictures, so that a large
  // catalog without pictures stops as promptly. The target is only ever
  // replaced at the end: whether it is there now is whether it was before.
  const auto stopWhenRequested = [&] {
    if (events.StopRequested && events.StopRequested()) {
      struct stat info {};
      const bool existed = lstat(target.c_str(), &info) == 0;
      throw EConversionStopped(ConversionStoppedText(ShownFileText(targetPath, options.CodePage), existed), existed);
    }
  };
  // The save starts once the header is read, and the records of the first
  // movies are written while the load reads on; whatever ends the run
  // before the commit removes the temporary with the save.
  std::optional<TStreamedSave> save;
  const auto startSave = [&](const cat::TMovieList& list) {
    save.emplace(list, target, TargetVersion, options.Backup);
  };
  int writtenAhead = 0;
  {
    TRecordsWrittenAhead ahead([&](const cat::TMovieList& list) -> TStreamedSave* {
      startSave(list);
      // A target that cannot be created while the load holds its file (a
      // descriptor short) is tried again after the load, where a save that
      // waits for the load tries: the failure told is that one.
      if (save->Failed()) save.reset();
      return save ? &*save : nullptr;
    });
    LoadSource(source, events, options, &ahead);
    writtenAhead = ahead.Finish();
  }
  stopWhenRequested();
  RefuseSavingOverDamagedSource(source.Path, target, source.List->LoadOutcome);
  const TWalk walk{events, options, ResolvePictures(*source.List, source.Folders, options)};
  // Finding every picture can take long too.
  stopWhenRequested();
  if (!save) startSave(*source.List);
  TPictureReadAhead readAhead(PathsToOpen(walk.Found));
  // A stored picture's record is written as its bytes are copied, so no
  // picture is ever held in memory; the other movies are written after
  // their turn, a failed picture's without it, unless written already.
  int walked = 0;
  TConversionTotals totals = VisitMovies(
      *source.List, walk,
      [&](cat::TMovie& movie, const std::string& path) { StorePicture(movie, path, *save, readAhead); },
      [&](cat::TMovie& movie, bool storedNow) {
        if (!storedNow && walked >= writtenAhead) save->Write(movie);
        ++walked;
        stopWhenRequested();
      });
  // Putting the bytes on disk can take longer than the whole walk; a stop
  // asked for meanwhile still keeps the target.
  save->SyncToDisk();
  stopWhenRequested();
  save->Commit();
  totals.BackupPath = save->BackupPath();
  if (events.KeepCatalog) events.KeepCatalog(source.List);
  return totals;
}

void CheckConversionTarget(const std::string& sourcePath, const std::string& targetPath) {
  const std::string source = rt::ResolvedFileName(sourcePath);
  rt::CheckReplaceableTarget(rt::ResolvedFileName(targetPath, SourceFoldersOf(source).Given));
}

TConversionTotals CheckConversion(const std::string& sourcePath, const TConversionEvents& events,
                                  const TConversionOptions& options) {
  TLoadedSource source = SourceToLoad(sourcePath);
  LoadSource(source, events, options);
  const TWalk walk{events, options, ResolvePictures(*source.List, source.Folders, options), true};
  TConversionTotals totals = VisitMovies(
      *source.List, walk, [&](cat::TMovie&, const std::string& path) { ExaminePicture(path); },
      [&](cat::TMovie&, bool) {
        if (events.StopRequested && events.StopRequested()) throw EConversionStopped(rt::Translated(CheckStoppedText));
      });
  if (events.KeepCatalog) events.KeepCatalog(source.List);
  return totals;
}

std::string ConversionStoppedText(const std::string& target, bool targetExisted) {
  return rt::FormatText(targetExisted ? rt::Translated("Conversion stopped; %s was not changed")
                                      : rt::Translated("Conversion stopped; %s was not created"),
                        {target});
}

std::string PictureFailureLine(const cat::TMovie& movie, const std::string& picture, const std::string& message,
                               const TCodePage& codePage) {
  // FormatText rather than printf: catalog texts may hold zero bytes.
  return rt::FormatText(rt::Translated("Movie num=%s, label=\"%s\", title=\"%s\", picture=\"%s\" : %s"),
                        {std::to_string(movie.Number()), codePage.Shown(movie.MediaLabel()),
                         codePage.Shown(movie.OriginalTitle()), codePage.Shown(picture), message});
}

std::string PictureFoundLine(const cat::TMovie& movie, const std::string& path, const std::string& rules,
                             const TCodePage& codePage) {
  return rt::FormatText(rt::Translated("Movie num=%s: found \"%s\" (%s)"),
                        {std::to_string(movie.Number()), ShownFileText(path, codePage), rules});
}

}  // namespace conversion
