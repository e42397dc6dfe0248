#pragma once
// Each benchmarked operation timed side by side with its baseline. Files
// are read once before timing, so both sides run with a warm page cache;
// outputs are removed and freed memory is given back to the system before
// every run (untimed), so no run pays for deleting an earlier one's output
// and every run pays for fresh memory, as the first one and a program run do.

#include <cstdint>
#include <string>

#include "bench/catalog_generator.h"
#include "bench/looped_folder_catalogs.h"
#include "bench/timing.h"
#include "catalog/movie_list.h"

namespace bench {

struct TCaseResult {
  TStepTimes Times{};      // the operation
  TStepTimes Baseline{};   // its baseline
  std::int64_t Bytes = 0;  // bytes the operation read or wrote
  int Movies = 0;
  TStepTimes Held{};  // convert only: the copy that holds every picture
  TStepTimes Copy{};  // against the plain conversion only: dd of the catalog with fsync
  double Ratio() const { return Times.Wall.Median / Baseline.Wall.Median; }
  TSpread PairRatios() const { return bench::PairRatios(Times, Baseline); }
};

// LoadFromFile into a fresh list and destroying the list, against one read
// of the file into a buffer allocated and touched beforehand.
TCaseResult MeasureLoad(const TGeneratedCatalog& catalog, int repetitions);

// SaveToFile of `list` against writing as many bytes to one file and
// fsync-ing it, both in `folder`.
TCaseResult MeasureSave(const cat::TMovieList& list, const std::string& folder, int repetitions);

// The conversion of a catalog without pictures, a load and a save, against
// a read/write copy of the file with fsync; both write next to the catalog.
TCaseResult MeasureLoadAndSave(const TGeneratedCatalog& catalog, int repetitions);

// `vrb-import --check` of the catalog against `cat` of it into /dev/null,
// both timed as whole processes (their CPU time is what the system charged
// them).
TCaseResult MeasureCheck(const TGeneratedCatalog& catalog, const std::string& vrbImport, int repetitions);

// The whole conversion against the copy limit of its pictures, and against
// the copy that holds every picture first; all write next to the catalog.
// Bytes is the converted catalog's size.
TCaseResult MeasureConvert(const TGeneratedCatalog& catalog, int repetitions);

// The conversion from a cold page cache against a serial copy of its
// pictures (each read in turn, as `cat` reads them, then fsync), both
// started with the caches dropped when `dropCaches` (as root only).
TCaseResult MeasureColdConvert(const TGeneratedCatalog& catalog, int repetitions, bool dropCaches);

// The conversion of a copy of the catalog whose picture names all differ in
// case from their files (found by the case-insensitive lookup) against the
// conversion of the catalog itself, whose names are exact.
TCaseResult MeasureOtherCaseConvert(const TGeneratedCatalog& catalog, int repetitions);

// vrb-import SOURCE TARGET against `plainConversion`, the plain Python
// conversion, run as `python3 PLAIN SOURCE TARGET`, and a copy of the
// catalog with dd and fsync; all as whole processes, in turn, each writing
// next to the catalog. Throws std::runtime_error unless vrb-import and the
// plain conversion wrote the same bytes.
TCaseResult MeasureAgainstPlainConversion(const TGeneratedCatalog& catalog, const std::string& vrbImport,
                                          const std::string& plainConversion, int repetitions);

// `vrb-import --check` of the catalog that reaches its pictures through the
// link against that of the flat one, as whole processes, in turn.
TCaseResult MeasureLoopedFolderCheck(const TLoopedFolderCatalogs& catalogs, const std::string& vrbImport,
                                     int repetitions);

}  // namespace bench
