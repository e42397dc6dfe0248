#pragma once
// The program's one job, without a window: load a catalog, store every
// linked picture in its movie, log one line per picture that failed, and
// save the catalog as 4.1. The window and the command line only add what
// surrounds it.

#include <functional>
#include <string>

#include "catalog/interfaces.h"
#include "catalog/load_outcome.h"
#include "conversion/conversion_observer.h"
#include "conversion/conversion_options.h"
#include "runtime/exceptions.h"
#include "runtime/translation.h"

namespace cat {
class TMovie;
class TMovieList;
}  // namespace cat

namespace conversion {

inline constexpr const char* ConversionFinishedText = N_("Conversion finished successfully");

struct TConversionTotals {
  int Movies = 0;
  int LinkedPictures = 0;        // movies that had a linked picture
  int Stored = 0;                // of those, now stored
  int Failed = 0;                // of those, failed with a log line: removed, or kept as a link when the system failed
  int AlreadyStored = 0;         // movies that had stored bytes already
  int FoundByNameRules = 0;      // of the stored, those found by a rule beyond the path as written
  cat::TLoadOutcome SourceLoad;  // how the source's movie records ended
  int EmptiedValues = 0;         // custom values and defaults the load emptied, see EmptiedValuesLine
  std::string BackupPath = {};   // where the replaced target was kept, empty when it was not

  // A picture failed, values were emptied or movies after damage in the
  // source were left out: the target lacks something the source had.
  bool LostAnything() const { return Failed > 0 || EmptiedValues > 0 || !SourceLoad.Complete; }
};

struct TConversionEvents {
  // One line per movie whose picture could not be loaded, as it happens;
  // before them, when the source could not be read to its end, one line
  // that says so and one per damaged span the load read past;
  // after them, one line per custom field that lost values in the load
  // (EmptiedValuesLine).
  // Lines are UTF-8: catalog texts are decoded from the catalog's code page,
  // the system's reasons from the locale's encoding.
  std::function<void(const std::string& line)> Log;
  // Before picture `done` (0-based) of `total` linked pictures is loaded,
  // and once more with done == total when all are through.
  std::function<void(int done, int total)> Progress;
  // Asked between pictures and before the target is replaced; true stops the run: the temporary
  // file is removed, the target is left as it was, and the run throws EConversionStopped.
  std::function<bool()> StopRequested = {};  // an initializer, so that {Log, Progress} stays complete
  // Told each event as data when it happens, beside its line, and also of
  // the pictures a name rule found in a conversion, which only a check logs.
  TConversionObserver* Observer = nullptr;
  // When set, given the loaded catalog once the run is through, instead of
  // the run's destroying it: a program about to end can leave its memory
  // to the system, which frees it faster than the movies' release.
  std::function<void(cat::TRef<cat::TMovieList> catalog)> KeepCatalog = {};
};

class EConversionStopped : public rt::Exception {
public:
  explicit EConversionStopped(const std::string& message, bool targetExisted = true)
      : Exception(message), TargetExisted(targetExisted) {}
  // Whether the target, left as it was, was there before the run.
  bool TargetExisted;
};
inline constexpr const char* CheckStoppedText = N_("Check stopped");
// "Conversion stopped; TARGET was not changed", with the target's name, or
// "... was not created" for a target that was not there.
std::string ConversionStoppedText(const std::string& target, bool targetExisted = true);

// The source is made absolute against the current folder; a relative
// target and relative picture paths resolve against the source's folder
// (its path up to the last '/'), and, for a picture not found there when
// the source is a symbolic link, against the folder of the file it points
// to. In both names ".." means what it means to the system (see
// rt::ResolvedFileName). The current folder is never changed. Load and save failures leave as
// rt::Exception with their messages; nothing is written then. The records
// of the movies before the first linked picture are written while the
// load reads on (TRecordsWrittenAhead); every picture is found (see
// picture_lookup.h) before any later record is written, and each record is
// then written as soon as its picture is through, but a save failure
// leaves only once every picture has been tried and logged.
TConversionTotals RunConversion(const std::string& sourcePath, const std::string& targetPath,
                                const TConversionEvents& events, const TConversionOptions& options = {});

// Fails as RunConversion(sourcePath, targetPath, ...) would fail when it
// comes to create the target, without loading the source: an empty
// target, one in a folder that is missing or not writable, a folder.
void CheckConversionTarget(const std::string& sourcePath, const std::string& targetPath);

// What RunConversion would report, without keeping picture bytes and
// without writing: the same log lines, progress and totals (Stored counts
// the pictures that would be stored), and before each picture that a name
// rule found, PictureFoundLine. Each picture file is opened and its first
// bytes read, so a read failure further into a file, or a file that
// changes before the conversion, is found only by the conversion. Load
// failures leave as in RunConversion; a stop asked for between movies
// leaves as EConversionStopped with CheckStoppedText.
TConversionTotals CheckConversion(const std::string& sourcePath, const TConversionEvents& events,
                                  const TConversionOptions& options = {});

// The log line for a movie whose picture `picture` failed with `message`:
// Movie num=%d, label="%s", title="%s", picture="%s" : %s
// with the catalog's texts decoded from `codePage`; `message` is taken as
// shown already (UTF-8: its paths and the system's text decoded).
std::string PictureFailureLine(const cat::TMovie& movie, const std::string& picture, const std::string& message,
                               const TCodePage& codePage);

// Movie num=%d: found "%s" (%s), with the file and the rules that found it.
std::string PictureFoundLine(const cat::TMovie& movie, const std::string& path, const std::string& rules,
                             const TCodePage& codePage);

}  // namespace conversion
