/*
 * Times catalog operations against baselines and returns the times of both with byte and movie
 * counts. An in-process case lists its steps, each an untimed preparation and a timed body, and
 * gives them to MeasureSteps; the cases that start programs give command lines to MeasurePrograms.
 * Both return one entry per step in list order, so entry 0 is the operation and entry 1 its
 * baseline. Bodies leave counts in locals of the case, which are checked or reported once the
 * timing is over. Several cases share the output name converted.vrb, so cases on one folder must
 * not overlap.
 */
#include "bench/benchmark_cases.h"

#include <stdexcept>
#include <vector>

#include "bench/baselines.h"
#include "bench/child_process.h"
#include "bench/system_calls.h"
#include "bench/timing.h"
#include "conversion/conversion_run.h"

namespace bench {

namespace {

// The path must hold a slash: "/tmp/b/catalog.vrb" gives "/tmp/b", but for a bare file name rfind
// finds nothing and the whole name comes back.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The buffer is sized from the open file, so the file must be fully written before the call, and
// the whole of it is held in memory.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  const TFileHandle file = OpenForReading(path);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(FileSize(file.Fd)));
  ReadFully(file.Fd, bytes.data(), bytes.size());
  return bytes;
}

// A copy of the catalog, next to it, with every picture name in upper case
// ("PICTURES\\0000001.JPG" for "pictures\\0000001.jpg").
std::string WriteOtherCaseCatalog(const TGeneratedCatalog& catalog) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(catalog.CatalogPath);
  for (int i = 0; i < list->Count(); ++i) {
    std::string picture = list->Items(i)->Picture();
    // Only the ASCII letters a to z change. Digits, the backslash and the bytes of non-ASCII
    // characters stay, so the name still leads to the same folder and file apart from case.
    for (char& c : picture) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    list->Items(i)->SetPicture(picture);
  }
  const std::string path = FolderOf(catalog.CatalogPath) + "/catalog-other-case.vrb";
  list->SaveToFile(path, 99);
  return path;
}

// Guards the timings: a conversion that skipped or failed pictures would have done less work than
// the copy it is compared with. The totals are those of the last run, since each run overwrites
// them.
void CheckEveryPictureStored(const conversion::TConversionTotals& totals, const TGeneratedCatalog& catalog) {
  if (totals.Stored != static_cast<int>(catalog.PicturePaths.size()) || totals.Failed != 0) {
    throw std::runtime_error("the conversion did not store every picture");
  }
}

}  // namespace

TCaseResult MeasureLoad(const TGeneratedCatalog& catalog, int repetitions) {
  WarmFiles({catalog.CatalogPath});
  // Allocated outside the timed steps, so the baseline pays for the read alone. The steps hold it
  // by reference, so it must outlive MeasureSteps.
  const TReadyBuffer buffer(static_cast<std::size_t>(catalog.CatalogBytes));
  int movies = 0;
  // The first step creates and drops its list inside the timed body, so releasing the movies
  // counts too. The second has no preparation, as it reuses one buffer and writes no file.
  const std::vector<TTimedStep> steps = {
      {ReturnFreeMemory,
       [&] {
         const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
         list->LoadFromFile(catalog.CatalogPath);
         movies = list->Count();
       }},
      {{}, [&] { ReadWholeFileInto(catalog.CatalogPath, buffer); }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  return {.Times = times[0], .Baseline = times[1], .Bytes = catalog.CatalogBytes, .Movies = movies};
}

// With no pictures to fetch, the conversion comes down to reading and writing the catalog, which
// is why a chunked copy of the same file can stand as its baseline.
TCaseResult MeasureLoadAndSave(const TGeneratedCatalog& catalog, int repetitions) {
  const std::string folder = FolderOf(catalog.CatalogPath);
  const std::string converted = folder + "/converted.vrb";
  const std::string copied = folder + "/copied.vrb";
  WarmFiles({catalog.CatalogPath});
  const TReadyBuffer buffer(CopyChunkBytes);
  conversion::TConversionTotals totals;
  const std::vector<TTimedStep> steps = {
      {[&] {
         RemoveFile(converted);
         ReturnFreeMemory();
       },
       [&] { totals = conversion::RunConversion(catalog.CatalogPath, converted, {}); }},
      {[&] { RemoveFile(copied); }, [&] { CopyFileAndSync(catalog.CatalogPath, copied, buffer); }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  // The size has to be taken before the file is removed. It is the output's size, which can differ
  // from the source's.
  const std::int64_t outputBytes = FileSize(converted);
  RemoveFile(converted);
  RemoveFile(copied);
  return {.Times = times[0], .Baseline = times[1], .Bytes = outputBytes, .Movies = totals.Movies};
}

// Neither program writes a file, so no preparation is passed. The movie count is not known from
// outside the process and stays 0.
TCaseResult MeasureCheck(const TGeneratedCatalog& catalog, const std::string& vrbImport, int repetitions) {
  WarmFiles({catalog.CatalogPath});
  const std::vector<TStepTimes> times =
      MeasurePrograms(repetitions, {{vrbImport, "--check", catalog.CatalogPath}, {"/bin/cat", catalog.CatalogPath}});
  return {.Times = times[0], .Baseline = times[1], .Bytes = catalog.CatalogBytes};
}

TCaseResult MeasureSave(const cat::TMovieList& list, const std::string& folder, int repetitions) {
  const std::string saved = folder + "/saved.vrb";
  const std::string plain = folder + "/plain-write.bin";
  RemoveFile(saved);
  // An untimed first save, made only to learn the exact bytes that the baseline will write.
  list.SaveToFile(saved, 99);
  // The baseline writes the very bytes of the save, from memory.
  const std::vector<std::uint8_t> bytes = FileBytes(saved);
  const std::vector<TTimedStep> steps = {
      {[&] { RemoveFile(saved); }, [&] { list.SaveToFile(saved, 99); }},
      {[&] { RemoveFile(plain); }, [&] { WriteAndSync(plain, bytes); }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  RemoveFile(saved);
  RemoveFile(plain);
  return {.Times = times[0],
          .Baseline = times[1],
          .Bytes = static_cast<std::int64_t>(bytes.size()),
          .Movies = list.Count()};
}

// Runs three steps rather than two: the conversion, the plain picture copy and the copy that holds
// the pictures. The third entry is returned as Held and takes no part in Ratio().
TCaseResult MeasureConvert(const TGeneratedCatalog& catalog, int repetitions) {
  const std::string folder = FolderOf(catalog.CatalogPath);
  const std::string converted = folder + "/converted.vrb";
  const std::string copied = folder + "/copy-limit.bin";
  const std::string held = folder + "/copy-held.bin";
  WarmFiles({catalog.CatalogPath});
  // All three steps read the picture files, so without this the step that came first would pay for
  // the disk reads of the others.
  WarmFiles(catalog.PicturePaths);
  conversion::TConversionTotals totals;
  const std::vector<TTimedStep> steps = {
      {[&] {
         RemoveFile(converted);
         ReturnFreeMemory();
       },
       [&] { totals = conversion::RunConversion(catalog.CatalogPath, converted, {}); }},
      {[&] {
         RemoveFile(copied);
         ReturnFreeMemory();
       },
       [&] { CopyPicturesInto(catalog.PicturePaths, copied); }},
      {[&] {
         RemoveFile(held);
         ReturnFreeMemory();
       },
       [&] { CopyPicturesHeldInto(catalog.PicturePaths, held); }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  CheckEveryPictureStored(totals, catalog);
  const std::int64_t outputBytes = FileSize(converted);
  RemoveFile(converted);
  RemoveFile(copied);
  RemoveFile(held);
  return {.Times = times[0], .Baseline = times[1], .Bytes = outputBytes, .Movies = totals.Movies, .Held = times[2]};
}

// Unlike the other cases this one warms nothing. Without dropCaches the steps run with whatever
// the page cache happens to hold.
TCaseResult MeasureColdConvert(const TGeneratedCatalog& catalog, int repetitions, bool dropCaches) {
  const std::string folder = FolderOf(catalog.CatalogPath);
  const std::string converted = folder + "/converted-cold.vrb";
  const std::string copied = folder + "/serial-copy.bin";
  // Called last in each preparation, so that nothing done there can bring pages back into the
  // cache before the clock starts. A failed drop ends the case, because a warm run would otherwise
  // be reported as a cold one.
  const auto cold = [&] {
    if (dropCaches && !DropPageCache()) throw std::runtime_error("the page cache could not be dropped");
  };
  conversion::TConversionTotals totals;
  const std::vector<TTimedStep> steps = {
      {[&] {
         RemoveFile(converted);
         ReturnFreeMemory();
         cold();
       },
       [&] { totals = conversion::RunConversion(catalog.CatalogPath, converted, {}); }},
      {[&] {
         RemoveFile(copied);
         cold();
       },
       [&] { CopyPicturesInto(catalog.PicturePaths, copied); }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  CheckEveryPictureStored(totals, catalog);
  const std::int64_t outputBytes = FileSize(converted);
  RemoveFile(converted);
  RemoveFile(copied);
  return {.Times = times[0], .Baseline = times[1], .Bytes = outputBytes, .Movies = totals.Movies};
}

// Both steps convert the same pictures to the same target, so the difference between them is the
// cost of finding files whose names differ in case.
TCaseResult MeasureOtherCaseConvert(const TGeneratedCatalog& catalog, int repetitions) {
  const std::string otherCase = WriteOtherCaseCatalog(catalog);
  const std::string converted = FolderOf(catalog.CatalogPath) + "/converted.vrb";
  WarmFiles({catalog.CatalogPath, otherCase});
  WarmFiles(catalog.PicturePaths);
  conversion::TConversionTotals caseTotals, exactTotals;
  // Shared by both steps, since they write the same file and each must start without the other's
  // output.
  const auto prepare = [&] {
    RemoveFile(converted);
    ReturnFreeMemory();
  };
  const std::vector<TTimedStep> steps = {
      {prepare, [&] { caseTotals = conversion::RunConversion(otherCase, converted, {}); }},
      {prepare, [&] { exactTotals = conversion::RunConversion(catalog.CatalogPath, converted, {}); }},
  };
  const std::vector<TStepTimes> times = MeasureSteps(repetitions, steps);
  const int pictures = static_cast<int>(catalog.PicturePaths.size());
  // Proves that each side took its intended path. With 500 pictures, the other-case run must store
  // 500 and find 500 by name rules, while the exact run must store 500 and find 0 that way.
  // Anything else would make the ratio meaningless.
  if (caseTotals.Stored != pictures || caseTotals.FoundByNameRules != pictures || exactTotals.Stored != pictures ||
      exactTotals.FoundByNameRules != 0) {
    throw std::runtime_error("the other-case conversion did not find every picture by its case");
  }
  const std::int64_t outputBytes = FileSize(converted);
  RemoveFile(converted);
  RemoveFile(otherCase);
  return {.Times = times[0], .Baseline = times[1], .Bytes = outputBytes, .Movies = caseTotals.Movies};
}

TCaseResult MeasureAgainstPlainConversion(const TGeneratedCatalog& catalog, const std::string& vrbImport,
                                          const std::string& plainConversion, int repetitions) {
  const std::string folder = FolderOf(catalog.CatalogPath);
  const std::string converted = folder + "/converted.vrb";
  const std::string plain = folder + "/converted-plainly.vrb";
  const std::string copied = folder + "/copied.vrb";
  // Indexed by program number in the preparation below, so the order must match the command lines:
  // 0 vrb-import, 1 the plain conversion, 2 dd.
  const std::vector<std::string> targets = {converted, plain, copied};
  WarmFiles({catalog.CatalogPath});
  // The bare copy shows how much faster than the plain conversion any
  // program that writes these bytes and waits for the disk can be here.
  const std::vector<TStepTimes> times =
      MeasurePrograms(repetitions,
                      {{vrbImport, catalog.CatalogPath, converted},
                       {"/usr/bin/python3", plainConversion, catalog.CatalogPath, plain},
                       {"/bin/dd", "if=" + catalog.CatalogPath, "of=" + copied, "bs=1M", "conv=fsync", "status=none"}},
                      [&](std::size_t program) { RemoveFile(targets[program]); });
  // Compared while both files still exist; the verdict is thrown only after the removals, so a
  // mismatch leaves no outputs behind.
  const bool same = FileBytes(converted) == FileBytes(plain);
  const std::int64_t bytes = FileSize(converted);
  RemoveFile(converted);
  RemoveFile(plain);
  RemoveFile(copied);
  if (!same) throw std::runtime_error("the plain conversion wrote other bytes than vrb-import");
  return {.Times = times[0], .Baseline = times[1], .Bytes = bytes, .Copy = times[2]};
}

// The deep catalog is the operation and the flat one the baseline, so a ratio near 1 means that
// the repeated link adds little. Bytes is the size of the deep catalog alone.
TCaseResult MeasureLoopedFolderCheck(const TLoopedFolderCatalogs& catalogs, const std::string& vrbImport,
                                     int repetitions) {
  WarmFiles({catalogs.Flat, catalogs.Deep});
  const std::vector<TStepTimes> times =
      MeasurePrograms(repetitions, {{vrbImport, "--check", catalogs.Deep}, {vrbImport, "--check", catalogs.Flat}});
  return {.Times = times[0], .Baseline = times[1], .Bytes = FileSize(catalogs.Deep), .Movies = catalogs.Pictures};
}

}  // namespace bench
