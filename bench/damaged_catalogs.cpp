/*
 * Measures how loading and converting cope with damage, and what the recovering load costs when
 * there is none. The cases write altered or converted copies beside the generated catalog, time
 * work on them against work on an intact catalog, remove them and then check the counts, so that a
 * fast but wrong recovery raises an error instead of giving a result. OffsetsOf finds where to
 * place the damage by writing the loaded list to memory again.
 */
#include "bench/damaged_catalogs.h"

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/baselines.h"
#include "bench/system_calls.h"
#include "bench/timing.h"
#include "catalog/movie_list.h"
#include "catalog/recovering_load.h"
#include "conversion/conversion_run.h"
#include "runtime/file_stream.h"
#include "runtime/memory_stream.h"
#include "runtime/streams.h"

namespace bench {

namespace {

// Counted from 0, so ten intact records come before it. The catalog must hold more than ten
// movies.
constexpr int DamagedRecord = 10;

// Keeps the slash: "/tmp/b/catalog.vrb" and "x.vrb" give "/tmp/b/x.vrb". Without a slash in the
// path the name is returned alone.
std::string Beside(const TGeneratedCatalog& catalog, const std::string& name) {
  return catalog.CatalogPath.substr(0, catalog.CatalogPath.rfind('/') + 1) + name;
}

std::vector<std::uint8_t> WholeFile(const std::string& path) {
  rt::TFileStream file(path, rt::TFileMode::OpenRead);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  rt::TFileStream file(path, rt::TFileMode::Create);
  file.Write(bytes.data(), bytes.size());
  file.Close();
}

// Where the records start and where record `index` starts, as the catalog
// writes them.
struct TOffsets {
  std::size_t RecordsStart = 0;
  std::size_t Record = 0;
};

// The stream's size after the header, and again after the records before the index, gives the two
// offsets. They fit the file only if it was saved in the same format, as generated catalogs are.
// For index 0 both are equal.
TOffsets OffsetsOf(const cat::TMovieList& list, int index) {
  rt::TMemoryStream stream;
  list.SaveHeaderToStream(stream, 99);
  TOffsets offsets{static_cast<std::size_t>(stream.Size()), 0};
  for (int i = 0; i < index; ++i) list.Items(i)->WriteToStream(stream, 99);
  offsets.Record = static_cast<std::size_t>(stream.Size());
  return offsets;
}

}  // namespace

TCaseResult MeasureDamagedConvert(const TGeneratedCatalog& catalog, int repetitions) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(catalog.CatalogPath);
  std::vector<std::uint8_t> bytes = WholeFile(catalog.CatalogPath);
  // The record's first text length, after nine numbers and the Checked byte.
  const std::size_t length = OffsetsOf(*list, DamagedRecord).Record + 9 * 4 + 1;
  // Read low byte first, this is 0x7FFFFFF0, a text length of 2147483632 bytes. Four bytes are
  // replaced in place, so the file keeps its size and all other records their positions.
  bytes[length] = 0xF0, bytes[length + 1] = 0xFF, bytes[length + 2] = 0xFF, bytes[length + 3] = 0x7F;
  const std::string damaged = Beside(catalog, "catalog-damaged.vrb");
  WriteWholeFile(damaged, bytes);
  const std::string converted = Beside(catalog, "converted.vrb");
  WarmFiles({catalog.CatalogPath, damaged});
  conversion::TConversionTotals damagedTotals, intactTotals;
  const auto prepare = [&] {
    RemoveFile(converted);
    ReturnFreeMemory();
  };
  const std::vector<TTimedStep> steps = {
      {prepare, [&] { damagedTotals = conversion::RunConversion(damaged, converted, {}); }},
      {prepare, [&] { intactTotals = conversion::RunConversion(catalog.CatalogPath, converted, {}); }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  RemoveFile(converted);
  RemoveFile(damaged);
  // Exactly one movie may be missing: of 200, 199 must come back, with 10 read before the damage
  // and a single damaged span. The intact catalog must load completely, or the baseline would not
  // be a normal conversion.
  if (damagedTotals.Movies != list->Count() - 1 || damagedTotals.SourceLoad.MoviesRead != DamagedRecord ||
      damagedTotals.SourceLoad.DamagedSpans.size() != 1 || !intactTotals.SourceLoad.Complete) {
    throw std::runtime_error("the damaged catalog did not give back every movie after the damage");
  }
  return {.Times = times[0],
          .Baseline = times[1],
          .Bytes = static_cast<std::int64_t>(bytes.size()),
          .Movies = damagedTotals.Movies};
}

TCaseResult MeasureRecoveringLoadOfIntact(const TGeneratedCatalog& catalog, int repetitions) {
  WarmFiles({catalog.CatalogPath});
  int recovering = 0, plain = 0;
  const std::vector<TTimedStep> steps = {
      {ReturnFreeMemory,
       [&] {
         const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
         cat::LoadRecoveringFromFile(*list, catalog.CatalogPath);
         // An incomplete load is recorded as -1, which can never equal the plain load's count and
         // so fails the comparison after the timing.
         recovering = list->LoadOutcome.Complete ? list->Count() : -1;
       }},
      {ReturnFreeMemory,
       [&] {
         const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
         list->LoadFromFile(catalog.CatalogPath);
         plain = list->Count();
       }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  if (recovering != plain) throw std::runtime_error("the recovering load read an intact catalog otherwise");
  return {.Times = times[0], .Baseline = times[1], .Bytes = catalog.CatalogBytes, .Movies = recovering};
}

// Repeats the intact case on a catalog that the conversion has written. Only the path and size are
// filled in, as that case uses nothing else.
TCaseResult MeasureRecoveringLoadOfStored(const TGeneratedCatalog& catalog, int repetitions) {
  TGeneratedCatalog stored;
  stored.CatalogPath = Beside(catalog, "catalog-stored.vrb");
  RemoveFile(stored.CatalogPath);
  conversion::RunConversion(catalog.CatalogPath, stored.CatalogPath, {});
  stored.CatalogBytes = FileSize(stored.CatalogPath);
  const TCaseResult result = MeasureRecoveringLoadOfIntact(stored, repetitions);
  RemoveFile(stored.CatalogPath);
  return result;
}

TCaseResult MeasureRandomBytesGivenUp(const TGeneratedCatalog& catalog, int repetitions) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(catalog.CatalogPath);
  // The header is left as it is, so the load gets as far as the records and meets the noise there.
  const std::size_t recordsStart = OffsetsOf(*list, 0).RecordsStart;
  std::vector<std::uint8_t> bytes = WholeFile(catalog.CatalogPath);
  std::mt19937_64 random(0x5EED);
  // Each random word fills eight bytes, low byte first, and the inner bound cuts the last one
  // short: 20 bytes take 8, 8 and 4. The fixed seed gives the same noise on every run.
  for (std::size_t i = recordsStart; i < bytes.size(); i += 8) {
    const std::uint64_t word = random();
    for (std::size_t b = 0; b < 8 && i + b < bytes.size(); ++b)
      bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
  }
  const std::string noise = Beside(catalog, "catalog-random.vrb");
  WriteWholeFile(noise, bytes);
  WarmFiles({catalog.CatalogPath, noise});
  // Starts at -1 so that the 0 demanded below can only come from a load that really ran.
  int recovered = -1;
  const std::vector<TTimedStep> steps = {
      {ReturnFreeMemory,
       [&] {
         const cat::TRef<cat::TMovieList> given(cat::TMovieList::Create());
         cat::LoadRecoveringFromFile(*given, noise);
         recovered = given->Count();
       }},
      {ReturnFreeMemory,
       [&] {
         const cat::TRef<cat::TMovieList> loaded(cat::TMovieList::Create());
         loaded->LoadFromFile(catalog.CatalogPath);
       }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  RemoveFile(noise);
  if (recovered != 0) throw std::runtime_error("movies were made up from random bytes");
  // Counts only the random bytes, not the intact header before them.
  return {.Times = times[0], .Baseline = times[1], .Bytes = static_cast<std::int64_t>(bytes.size() - recordsStart)};
}

}  // namespace bench
