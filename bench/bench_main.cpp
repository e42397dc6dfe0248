// catalog_bench: load, save and conversion timed against plain system-call
// baselines in the same run, for realistic catalogs and for catalogs of
// short strings and of custom values; the peak memory of loads and of the
// conversion, and how time grows with ten times the movies. Prints a
// Markdown table: medians with their min-max spread, CPU time beside wall time.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/bench_options.h"
#include "bench/benchmark_cases.h"
#include "bench/damaged_catalogs.h"
#include "bench/data_folder.h"
#include "bench/peak_memory.h"
#include "bench/report_table.h"
#include "bench/system_calls.h"

namespace {

using bench::TCaseResult;

constexpr double MiB = 1024.0 * 1024.0;

// Goes to stderr, so that stdout carries nothing but the report and can be redirected to a file.
void Progress(const std::string& text) {
  std::fprintf(stderr, "catalog_bench: %s\n", text.c_str());
  std::fflush(stderr);
}

std::string Met(bool met) { return met ? "yes" : "**no**"; }

// Divides by the median wall time: 100 MiB in 0.5 s gives "200.0 MiB/s". The movie rate is left
// out when the result counts no movies.
std::string Throughput(const TCaseResult& result) {
  const double seconds = result.Times.Wall.Median;
  std::string text = bench::FixedText(static_cast<double>(result.Bytes) / MiB / seconds, 1) + " MiB/s";
  if (result.Movies > 0)
    text += ", " + bench::CountText(static_cast<std::int64_t>(result.Movies / seconds)) + " movies/s";
  return text;
}

std::string CpuText(const TCaseResult& result) { return bench::SecondsText(result.Times.Cpu.Median); }

// "what: median (min-max), CPU c s"
std::string BaselineText(const std::string& what, const bench::TStepTimes& times) {
  return what + ": " + bench::SpreadText(times.Wall) + ", CPU " + bench::SecondsText(times.Cpu.Median);
}

// The labels start with a comma because they are appended straight to other text; the remaining
// kinds add nothing.
std::string KindLabel(bench::TCatalogKind kind) {
  switch (kind) {
    case bench::TCatalogKind::ShortStrings: return ", short strings";
    case bench::TCatalogKind::CustomValues: return ", custom values";
    default: return "";
  }
}

// "1.05x (1.01x-1.12x)": the median ratio pair by pair, and its spread.
std::string PairRatiosText(const bench::TSpread& pairs) {
  return bench::RatioText(pairs.Median) + " (" + bench::RatioText(pairs.Min) + "-" + bench::RatioText(pairs.Max) + ")";
}

// The local date at the moment of the call. main calls it after the last measurement, so a run
// that passes midnight carries the date of its end.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
  return text;
}

// The picture size for the convert scaling rows: the wanted one, halved
// until pictures, output and the copies fit the disk and the pictures fit
// memory twice over (the conversion's buffers plus the warm page cache).
// `shortOf` names what was short when the size had to be halved.
std::size_t FittingPictureBytes(std::size_t wanted, int movies, const std::string& folder, std::string& shortOf) {
  bench::ReturnFreeMemory();
  std::size_t bytes = wanted;
  // Stops at the first size that passes both checks. 10,000 pictures of 1 MiB need 45,000 MiB of
  // disk; with 30,000 MiB free the size is halved to 512 KiB, which needs 22,500 MiB. 4096 bytes
  // is the floor and is returned without being checked itself.
  for (; bytes > 4096; bytes /= 2) {
    const double total = static_cast<double>(bytes) * movies;
    // Disk is tested first, so it is the one named when both are short. A later halving may
    // overwrite the name, and a wanted size that fits at once leaves shortOf untouched.
    if (static_cast<double>(bench::FreeSpace(folder)) < 4.5 * total) {
      shortOf = "disk";
    } else if (static_cast<double>(bench::AvailableMemory()) < 2.2 * total) {
      shortOf = "memory";
    } else {
      break;
    }
  }
  return bytes;
}

// Holds what the measurements share: the options, the data folder and the table, whose rows appear
// in the order the methods are called. LoadAndSave and ConvertAndMemory also leave a result in
// LoadOnce and ConvertOnce, which Scaling divides by, so Scaling has to run after them.
struct TRun {
  bench::TBenchOptions Options;
  bench::TDataFolder Data;
  // Nine columns. Each AddRow call passes nine cells in this order, with an empty string where a
  // column does not apply, so a new column means a change to every row.
  bench::TReportTable Table{{"Case", "Size", "Time", "CPU", "Baseline", "Ratio", "Goal", "Met", "Throughput"}};

  explicit TRun(const bench::TBenchOptions& options) : Options(options), Data(options.Folder, options.KeepData) {}

  TCaseResult Load(const bench::TGeneratedCatalog& catalog, int movies, int repetitions) {
    Progress("timing load of " + bench::MebibytesText(catalog.CatalogBytes));
    const TCaseResult result = bench::MeasureLoad(catalog, repetitions);
    // A load that stopped early would look fast, so a wrong movie count ends the run instead of
    // entering the table.
    if (result.Movies != movies) throw std::runtime_error("the load did not read every movie");
    return result;
  }

  // The caller hands the same shape to Data.Release once its last measurement on the catalog is
  // done.
  bench::TGeneratedCatalog Prepare(const bench::TCatalogShape& shape) {
    Progress("preparing " + bench::CountText(shape.Movies) + " movies" + KindLabel(shape.Kind));
    return Data.Catalog(shape);
  }

  void AddPeakMemoryRow(const bench::TGeneratedCatalog& catalog, const std::string& label, double goal) {
    Progress("measuring peak memory of a load");
    const std::int64_t peak = bench::LoadPeakMemory(catalog.CatalogPath);
    // Memory is judged relative to the file: a peak of 120 MiB for a 100 MiB file is 1.20x, which
    // meets a goal of 1.25.
    const double ratio = static_cast<double>(peak) / static_cast<double>(catalog.CatalogBytes);
    Table.AddRow({"peak memory, load" + label, "file " + bench::MebibytesText(catalog.CatalogBytes),
                  bench::MebibytesText(peak), "", "", bench::RatioText(ratio) + " file",
                  "<= " + bench::FixedText(goal, 2) + "x file", Met(ratio <= goal), ""});
  }

  void AddLoadAndSaveRow(const bench::TGeneratedCatalog& catalog, const std::string& size, const std::string& label,
                         double goal) {
    Progress("timing load + save");
    // One catalog and one goal per call; the goal is both printed and compared, so the Goal and
    // Met cells cannot disagree beyond rounding.
    const TCaseResult both = bench::MeasureLoadAndSave(catalog, Options.Repetitions);
    Table.AddRow({"load + save" + label, size, bench::SpreadText(both.Times.Wall), CpuText(both),
                  BaselineText("read/write copy + fsync", both.Baseline), bench::RatioText(both.Ratio()),
                  "<= " + bench::FixedText(goal, 1) + "x", Met(both.Ratio() <= goal), Throughput(both)});
  }

  // vrb-import against the plain Python conversion of the same catalog;
  // the ratio is how many times faster vrb-import is.
  void AddPlainConversionRow(const bench::TGeneratedCatalog& catalog, const std::string& size,
                             const std::string& label) {
    Progress("timing vrb-import against the plain Python conversion");
    const TCaseResult result =
        bench::MeasureAgainstPlainConversion(catalog, VRB_IMPORT_PATH, PLAIN_CONVERSION_PATH, Options.Repetitions);
    // Turned round compared with the other rows: the baseline is divided by the measured time, so
    // larger is better and the goal is a minimum. 20 s against 0.25 s is 80x faster and meets 50x.
    const double faster = result.Baseline.Wall.Median / result.Times.Wall.Median;
    // The baseline comes first here too, so that the pair range reads in the same direction as the
    // ratio printed before it.
    const bench::TSpread pairs = bench::PairRatios(result.Baseline, result.Times);
    Table.AddRow({"vrb-import convert, against the plain Python conversion" + label, size,
                  bench::SpreadText(result.Times.Wall), CpuText(result),
                  BaselineText("bench/plain_conversion.py, same output bytes", result.Baseline),
                  bench::RatioText(faster) + " faster (pairs " + bench::RatioText(pairs.Min) + "-" +
                      bench::RatioText(pairs.Max) + ")",
                  ">= 50x faster", Met(faster >= 50), ""});
    // Uses the copy timed within the same measurement, so both rows share one Python baseline. If
    // Python takes 20 s and the copy 0.1 s, this row says 200x, the ceiling against which the row
    // above can be read. It has no goal of its own.
    const double copyFaster = result.Baseline.Wall.Median / result.Copy.Wall.Median;
    Table.AddRow({"dd with fsync, against the plain Python conversion" + label, size,
                  bench::SpreadText(result.Copy.Wall), bench::SecondsText(result.Copy.Cpu.Median),
                  BaselineText("bench/plain_conversion.py", result.Baseline), bench::RatioText(copyFaster) + " faster",
                  "none: the most any program can be faster here", "", ""});
  }

  // Generates one catalog, times its conversion, then takes only the extra measurements whose
  // pointer is not null. ConvertAndMemory asks for all of them; Scaling asks for the peak at most,
  // which keeps its large catalogs from being converted more often than needed.
  TCaseResult Convert(int movies, std::size_t pictureBytes, int repetitions, std::int64_t* peakMemory,
                      TCaseResult* otherCase = nullptr, TCaseResult* cold = nullptr,
                      TCaseResult* storedLoad = nullptr) {
    const bench::TCatalogShape shape{movies, pictureBytes};
    Progress("preparing " + bench::CountText(movies) + " movies with pictures of " +
             std::to_string(pictureBytes / 1024) + " KiB");
    const bench::TGeneratedCatalog catalog = Data.Catalog(shape);
    Progress("timing conversion");
    const TCaseResult result = bench::MeasureConvert(catalog, repetitions);
    if (peakMemory != nullptr) *peakMemory = ConversionPeakMemory(catalog);
    if (otherCase != nullptr) {
      Progress("timing conversion of picture names in other case");
      *otherCase = bench::MeasureOtherCaseConvert(catalog, repetitions);
    }
    if (cold != nullptr) {
      // DropsCaches remembers its answer, so the progress text, the measurement and the table row
      // built later all agree.
      Progress(DropsCaches() ? "timing conversion from a cold page cache" : "timing conversion, caches not dropped");
      *cold = bench::MeasureColdConvert(catalog, repetitions, DropsCaches());
    }
    if (storedLoad != nullptr) {
      Progress("timing the recovering load of the catalog with its pictures stored");
      *storedLoad = bench::MeasureRecoveringLoadOfStored(catalog, repetitions);
    }
    // Comes last because the measurements above all work on this catalog; the shape is what
    // identifies it to the data folder.
    Data.Release(shape);
    return result;
  }

  std::int64_t ConversionPeakMemory(const bench::TGeneratedCatalog& catalog) {
    Progress("measuring peak memory of a conversion");
    const std::string target = Data.Root() + "/converted-in-child.vrb";
    const std::int64_t peak = bench::ConversionPeakMemory(catalog.CatalogPath, target);
    // Only the peak is wanted from this conversion. Removing its output at once gives the disk
    // space back before the next catalog is generated.
    bench::RemoveFile(target);
    return peak;
  }

  // Caches are dropped for real runs only, and only where the system lets
  // this program do it: a quick run must not slow the machine down.
  bool DropsCaches() {
    // DropPageCache both drops the caches and reports whether it could, so it is called here once
    // and its answer kept. In a quick run the && skips the call altogether.
    if (!CacheDropChecked) {
      CacheDropChecked = true;
      CanDropCaches = !Options.Quick && bench::DropPageCache();
    }
    return CanDropCaches;
  }

  // One catalog serves all rows here, so their sizes and times can be compared with each other.
  // The load comes first because its result supplies the size text of the later rows.
  void LoadAndSave() {
    const bench::TCatalogShape shape{Options.LoadMovies, 0};
    const bench::TGeneratedCatalog catalog = Prepare(shape);
    const TCaseResult load = Load(catalog, Options.LoadMovies, Options.Repetitions);
    const std::string size = bench::CountText(load.Movies) + " movies, " + bench::MebibytesText(load.Bytes);
    Table.AddRow({"load, list destroyed", size, bench::SpreadText(load.Times.Wall), CpuText(load),
                  BaselineText("read into a ready buffer", load.Baseline), bench::RatioText(load.Ratio()), "<= 12x",
                  Met(load.Ratio() <= 12), Throughput(load)});
    {
      Progress("timing save");
      // The list is loaded before MeasureSave starts, so loading is no part of the save time. The
      // enclosing block drops this reference before the load + save row, so that the list need not
      // stay in memory during the measurements that follow.
      const cat::TRef<cat::TMovieList> loaded(cat::TMovieList::Create());
      loaded->LoadFromFile(catalog.CatalogPath);
      const TCaseResult save = bench::MeasureSave(*loaded, Data.Root(), Options.Repetitions);
      Table.AddRow({"save", size, bench::SpreadText(save.Times.Wall), CpuText(save),
                    BaselineText("write + fsync", save.Baseline), bench::RatioText(save.Ratio()), "<= 3x",
                    Met(save.Ratio() <= 3), Throughput(save)});
    }
    AddLoadAndSaveRow(catalog, size, "", 1.6);
    AddPlainConversionRow(catalog, size, "");
    AddPeakMemoryRow(catalog, "", 1.25);
    // Scaling uses this as its 1x load, which saves measuring the small catalog again.
    LoadOnce = load;
    Data.Release(shape);
  }

  // The catalogs that cost a load most per byte.
  void DenseCatalogs() {
    {
      const bench::TCatalogShape shape{.Movies = Options.LoadMovies, .Kind = bench::TCatalogKind::ShortStrings};
      const bench::TGeneratedCatalog catalog = Prepare(shape);
      const TCaseResult load = Load(catalog, Options.LoadMovies, Options.Repetitions);
      // A row with the goal "none" only informs: its Met cell stays empty, so it can neither pass
      // nor fail.
      Table.AddRow({"load, list destroyed, short strings",
                    bench::CountText(load.Movies) + " movies, " + bench::MebibytesText(load.Bytes),
                    bench::SpreadText(load.Times.Wall), CpuText(load),
                    BaselineText("read into a ready buffer", load.Baseline), bench::RatioText(load.Ratio()), "none", "",
                    Throughput(load)});
      AddPeakMemoryRow(catalog, ", short strings", 1.5);
      // Released before the second catalog is prepared, so the two need not share the disk.
      Data.Release(shape);
    }
    const bench::TCatalogShape shape{.Movies = Options.LoadMovies, .Kind = bench::TCatalogKind::CustomValues};
    const bench::TGeneratedCatalog catalog = Prepare(shape);
    const TCaseResult load = Load(catalog, Options.LoadMovies, Options.Repetitions);
    const std::string size = bench::CountText(load.Movies) + " movies, " + bench::MebibytesText(load.Bytes);
    Table.AddRow({"load, list destroyed, custom values", size, bench::SpreadText(load.Times.Wall), CpuText(load),
                  BaselineText("read into a ready buffer", load.Baseline), bench::RatioText(load.Ratio()), "none", "",
                  Throughput(load)});
    Progress("timing vrb-import --check");
    // Runs the program by its path rather than calling the library, so the time includes starting
    // a process. The baseline, cat, is a process as well.
    const TCaseResult check = bench::MeasureCheck(catalog, VRB_IMPORT_PATH, Options.Repetitions);
    Table.AddRow({"vrb-import --check, custom values", size, bench::SpreadText(check.Times.Wall), CpuText(check),
                  BaselineText("cat > /dev/null", check.Baseline), bench::RatioText(check.Ratio()), "<= 15x",
                  Met(check.Ratio() <= 15), Throughput(check)});
    AddLoadAndSaveRow(catalog, size, ", custom values", 2);
    AddPlainConversionRow(catalog, size, ", custom values");
    AddPeakMemoryRow(catalog, ", custom values", 1.5);
    Data.Release(shape);
  }

  // What recovering past damage costs, on the catalog of the load rows and
  // on one of about 100 MB (39% of its movies).
  void DamagedCatalogs() {
    {
      const bench::TCatalogShape shape{Options.LoadMovies, 0};
      const bench::TGeneratedCatalog catalog = Prepare(shape);
      Progress("timing the recovering load of an intact catalog");
      // Both sides load the same intact catalog, so the ratio shows what the recovering load costs
      // when there is nothing to recover.
      const TCaseResult intact = bench::MeasureRecoveringLoadOfIntact(catalog, Options.Repetitions);
      Table.AddRow({"recovering load, list destroyed, intact catalog",
                    bench::CountText(intact.Movies) + " movies, " + bench::MebibytesText(intact.Bytes),
                    bench::SpreadText(intact.Times.Wall), CpuText(intact),
                    BaselineText("LoadFromFile", intact.Baseline), bench::RatioText(intact.Ratio()), "none", "",
                    Throughput(intact)});
      Progress("timing the conversion of a catalog damaged near its start");
      // The baseline is the conversion of the intact catalog, and the Size cell counts the movies
      // recovered, so a loss of records shows beside the time.
      const TCaseResult damaged = bench::MeasureDamagedConvert(catalog, Options.Repetitions);
      Table.AddRow({"convert, one damaged record near the start",
                    bench::CountText(damaged.Movies) + " movies recovered, " + bench::MebibytesText(damaged.Bytes),
                    bench::SpreadText(damaged.Times.Wall), CpuText(damaged),
                    BaselineText("intact catalog", damaged.Baseline), bench::RatioText(damaged.Ratio()), "<= 1.5x",
                    Met(damaged.Ratio() <= 1.5), Throughput(damaged)});
      Data.Release(shape);
    }
    // Multiplies before dividing, as 39 / 100 alone would be 0 in integers. 2000 movies give 780;
    // 2 movies give 78 / 100 = 0, which is raised to 1 so that the catalog is not empty.
    const bench::TCatalogShape shape{std::max(1, Options.LoadMovies * 39 / 100), 0};
    const bench::TGeneratedCatalog catalog = Prepare(shape);
    Progress("timing the recovering load of random bytes");
    const TCaseResult given = bench::MeasureRandomBytesGivenUp(catalog, Options.Repetitions);
    // The two sides read different data: random bytes against an ordinary catalog. The baseline
    // cell therefore states the catalog's size, which the reader needs to judge the ratio.
    Table.AddRow({"recovering load gives up on random bytes after the header", bench::MebibytesText(given.Bytes),
                  bench::SpreadText(given.Times.Wall), CpuText(given),
                  BaselineText("load of a " + bench::MebibytesText(catalog.CatalogBytes) + " catalog", given.Baseline),
                  bench::RatioText(given.Ratio()), "<= 10x", Met(given.Ratio() <= 10), Throughput(given)});
    Data.Release(shape);
  }

  void ConvertAndMemory() {
    std::int64_t peak = 0;
    TCaseResult otherCase;
    TCaseResult cold;
    TCaseResult storedLoad;
    // A single call fills all five results from one generated catalog, which is why the rows below
    // can say "as above" for their size.
    const TCaseResult convert = Convert(Options.ConvertMovies, Options.PictureBytes, Options.Repetitions, &peak,
                                        &otherCase, &cold, &storedLoad);
    const bench::TSpread pairs = convert.PairRatios();
    // The goal has two parts, both taken from the pair ratios rather than from the two medians. A
    // median of 1.05x with one pair at 1.25x is not met, because the worst pair may reach only
    // 1.2x.
    Table.AddRow({"convert",
                  bench::CountText(convert.Movies) + " movies x " + std::to_string(Options.PictureBytes / 1024) +
                      " KiB, output " + bench::MebibytesText(convert.Bytes),
                  bench::SpreadText(convert.Times.Wall), CpuText(convert), BaselineText("copy limit", convert.Baseline),
                  PairRatiosText(pairs), "<= 1.08x, pairs <= 1.2x", Met(pairs.Median <= 1.08 && pairs.Max <= 1.2),
                  Throughput(convert)});
    // The held copy was timed in the same measurement as the conversion. 1.2 s against 1.0 s gives
    // 1.20x: what remains after the cost of keeping the pictures in memory is taken into account.
    const double heldRatio = convert.Times.Wall.Median / convert.Held.Wall.Median;
    Table.AddRow({"convert, against a copy that holds every picture", "as above", bench::SpreadText(convert.Times.Wall),
                  CpuText(convert), BaselineText("held copy", convert.Held), bench::RatioText(heldRatio),
                  "none: shows what fresh memory costs", "", ""});
    Table.AddRow({"convert, every picture name in other case than its file", "as above",
                  bench::SpreadText(otherCase.Times.Wall), CpuText(otherCase),
                  BaselineText("exact names", otherCase.Baseline), bench::RatioText(otherCase.Ratio()), "<= 1.5x",
                  Met(otherCase.Ratio() <= 1.5), Throughput(otherCase)});
    // The cold result enters the table only if the caches were really dropped. Otherwise the row
    // stays, with its goal, and its last cell tells whether the quick mode or the system was the
    // reason.
    if (DropsCaches()) {
      Table.AddRow({"convert, cold cache", "as above", bench::SpreadText(cold.Times.Wall), CpuText(cold),
                    BaselineText("serial cat + fsync", cold.Baseline), PairRatiosText(cold.PairRatios()), "<= 0.45x",
                    Met(cold.PairRatios().Median <= 0.45), Throughput(cold)});
    } else {
      Table.AddRow(
          {"convert, cold cache", "as above", "not measured", "", "", "", "<= 0.45x", "",
           Options.Quick ? "quick run: caches not dropped" : "this system refused to drop its caches (root only)"});
    }
    Table.AddRow({"recovering load, list destroyed, the converted catalog",
                  bench::CountText(storedLoad.Movies) + " movies, " + bench::MebibytesText(storedLoad.Bytes),
                  bench::SpreadText(storedLoad.Times.Wall), CpuText(storedLoad),
                  BaselineText("LoadFromFile", storedLoad.Baseline), bench::RatioText(storedLoad.Ratio()), "none", "",
                  Throughput(storedLoad)});
    // The fixed 32 MiB matters for small outputs: 10 MiB may peak at 44 MiB, while 1000 MiB may
    // peak at 1232 MiB. Met compares with this limit and not with the printed ratio, so 40 MiB for
    // a 10 MiB output reads 4.00x and still passes.
    const double limit = 1.2 * static_cast<double>(convert.Bytes) + 32 * MiB;
    const double ratio = static_cast<double>(peak) / static_cast<double>(convert.Bytes);
    Table.AddRow({"peak memory, convert", "output " + bench::MebibytesText(convert.Bytes), bench::MebibytesText(peak),
                  "", "limit: " + bench::MebibytesText(static_cast<std::int64_t>(limit)),
                  bench::RatioText(ratio) + " output", "<= 1.2x output + 32 MiB",
                  Met(static_cast<double>(peak) <= limit), ""});
    // Kept as the 1x conversion only if its pictures have the size wanted for scaling. Otherwise
    // ConvertOnce stays empty and Scaling measures its own.
    if (Options.PictureBytes == Options.ScalePictureBytes) ConvertOnce = convert;
  }

  // One picture far larger than any buffer: the conversion's memory must
  // not follow it.
  void LargePictureMemory() {
    const bench::TCatalogShape shape{1, Options.LargePictureBytes};
    Progress("preparing one movie with a picture of " +
             bench::MebibytesText(static_cast<std::int64_t>(shape.PictureBytes)));
    const bench::TGeneratedCatalog catalog = Data.Catalog(shape);
    const std::int64_t peak = ConversionPeakMemory(catalog);
    Data.Release(shape);
    // A constant instead of a multiple of the picture: a conversion that held a 512 MiB picture
    // whole would exceed it, while one that passes the picture on in pieces stays below.
    const double limit = 64 * MiB;
    Table.AddRow({"peak memory, convert one large picture",
                  "1 movie x " + bench::MebibytesText(static_cast<std::int64_t>(shape.PictureBytes)),
                  bench::MebibytesText(peak), "", "limit: " + bench::MebibytesText(static_cast<std::int64_t>(limit)),
                  bench::RatioText(static_cast<double>(peak) / static_cast<double>(shape.PictureBytes)) + " picture",
                  "<= 64 MiB + the model", Met(static_cast<double>(peak) <= limit), ""});
  }

  // Pictures reached through a link back to their own folder, repeated in
  // every path: time and memory against the same pictures named plainly.
  void LoopedFolder() {
    Progress("preparing " + bench::CountText(Options.LoopedPictures) + " pictures behind a link to their folder");
    const std::string folder = Data.Root() + "/looped-folder";
    // Both catalogs name the same pictures, Deep through the link and Flat directly, so a
    // difference between them comes from the paths alone.
    const bench::TLoopedFolderCatalogs catalogs =
        bench::MakeLoopedFolderCatalogs(folder, Options.LoopedPictures, Options.LoopedDepth);
    Progress("timing the check through the link");
    const TCaseResult check = bench::MeasureLoopedFolderCheck(catalogs, VRB_IMPORT_PATH, Options.Repetitions);
    const std::string depth = std::to_string(catalogs.Depth);
    const std::string size = bench::CountText(catalogs.Pictures) + " pictures, names in other case";
    Table.AddRow({"vrb-import --check, every path through a link to its own folder " + depth + " times", size,
                  bench::SpreadText(check.Times.Wall), CpuText(check),
                  BaselineText("the same pictures named plainly", check.Baseline), bench::RatioText(check.Ratio()),
                  "none: " + depth + " folders more per picture", "", ""});
    Progress("measuring peak memory of both checks");
    const std::int64_t deep = bench::CheckPeakMemory(catalogs.Deep);
    const std::int64_t flat = bench::CheckPeakMemory(catalogs.Flat);
    // Deep over flat: 48 MiB against 40 MiB is 1.20x and passes. Memory that grew with the number
    // of folders in each path would push the ratio past 1.25.
    const double ratio = static_cast<double>(deep) / static_cast<double>(flat);
    Table.AddRow({"peak memory, check through the link " + depth + " times", size, bench::MebibytesText(deep), "",
                  "the same pictures named plainly: " + bench::MebibytesText(flat), bench::RatioText(ratio),
                  "<= 1.25x: each folder held once, only the paths longer", Met(ratio <= 1.25), ""});
    // This folder was not made through Data.Catalog, so it is removed here instead of by Release.
    // remove_all deletes a symbolic link without following it, so the loop does not trap it, and
    // the error code keeps a failed removal from ending the run.
    if (!Options.KeepData) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }

  void Scaling() {
    const int factor = Options.ScaleFactor;
    const std::string times = std::to_string(factor) + "x";
    // Growth in step with the movies, plus a tenth: a factor of 10 allows 11.0x, the quick mode's
    // factor of 2 allows 2.2x.
    const double allowed = factor * 1.1;
    {
      const bench::TCatalogShape shape{Options.LoadMovies * factor, 0};
      const TCaseResult large = Load(Prepare(shape), shape.Movies, Options.ScaleRepetitions);
      Data.Release(shape);
      // With 0.2 s for the small load and 2.1 s for the large one this is 10.5x, within the 11.0x
      // allowed for a factor of 10.
      const double growth = large.Times.Wall.Median / LoadOnce.Times.Wall.Median;
      Table.AddRow({"load, " + times + " movies",
                    bench::CountText(large.Movies) + " movies, " + bench::MebibytesText(large.Bytes),
                    bench::SpreadText(large.Times.Wall), CpuText(large),
                    "1x load: " + bench::SecondsText(LoadOnce.Times.Wall.Median), bench::RatioText(growth),
                    "<= " + bench::FixedText(allowed, 1) + "x", Met(growth <= allowed),
                    bench::RatioText(large.Ratio()) + " ready read; " + Throughput(large)});
    }
    const int movies = Options.ConvertMovies * factor;
    std::string shortOf;
    const std::size_t pictureBytes = FittingPictureBytes(Options.ScalePictureBytes, movies, Data.Root(), shortOf);
    std::string note;
    // shortOf has a value whenever the size was halved, so the note can name what was lacking. At
    // the wanted size the note stays empty.
    if (pictureBytes != Options.ScalePictureBytes) {
      note = " (" + std::to_string(Options.ScalePictureBytes / 1024) + " KiB would not fit in " + shortOf + ")";
    }
    // Both conversions must use pictures of one size, or the growth would mix in the effect of
    // smaller pictures. No movies means ConvertAndMemory kept nothing; a differing size means the
    // pictures were halved since. If 1024 KiB became 512 KiB, the 1x conversion is timed again at
    // 512 KiB.
    if (ConvertOnce.Movies == 0 || pictureBytes != Options.PictureBytes) {
      ConvertOnce = Convert(Options.ConvertMovies, pictureBytes, Options.ScaleRepetitions, nullptr);
    }
    std::int64_t peak = 0;
    // The peak is asked for here only to be shown in the last cell; the goal of this row concerns
    // time alone.
    const TCaseResult large = Convert(movies, pictureBytes, Options.ScaleRepetitions, &peak);
    const double growth = large.Times.Wall.Median / ConvertOnce.Times.Wall.Median;
    Table.AddRow({"convert, " + times + " movies",
                  bench::CountText(large.Movies) + " movies x " + std::to_string(pictureBytes / 1024) + " KiB" + note +
                      ", output " + bench::MebibytesText(large.Bytes),
                  bench::SpreadText(large.Times.Wall), CpuText(large),
                  "1x convert: " + bench::SecondsText(ConvertOnce.Times.Wall.Median), bench::RatioText(growth),
                  "<= " + bench::FixedText(allowed, 1) + "x", Met(growth <= allowed),
                  bench::RatioText(large.Ratio()) + " copy limit; peak memory " + bench::MebibytesText(peak) + "; " +
                      Throughput(large)});
  }

  TCaseResult LoadOnce;
  // A default result, with no movies, stands for "not measured yet"; Scaling tests for that.
  TCaseResult ConvertOnce;
  // Separate from CanDropCaches, so that a refusal is told apart from a question not yet asked.
  bool CacheDropChecked = false;
  bool CanDropCaches = false;
};

}  // namespace

int main(int argc, char** argv) {
  // The child modes are handled before the options are parsed, since ParseBenchOptions would
  // reject their flags as unknown. They do one piece of work on the given paths and return its
  // exit code, without creating a TRun or printing a table.
  if (argc == 4 && std::string(argv[1]) == bench::ChildConversionFlag)
    return bench::RunChildConversion(argv[2], argv[3]);
  if (argc == 3 && std::string(argv[1]) == bench::ChildLoadFlag) return bench::RunChildLoad(argv[2]);
  if (argc == 3 && std::string(argv[1]) == bench::ChildCheckFlag) return bench::RunChildCheck(argv[2]);
  try {
    const bench::TBenchOptions options = bench::ParseBenchOptions(argc, argv);
    TRun run(options);
    run.LoadAndSave();
    run.DenseCatalogs();
    run.DamagedCatalogs();
    run.ConvertAndMemory();
    run.LargePictureMemory();
    run.LoopedFolder();
    if (options.Scaling) run.Scaling();
    // The report is printed once, after all measurements. If one of them throws, stdout stays
    // empty and only the error appears on stderr, so a partial table cannot be taken for a
    // finished one.
    std::printf(
        "%sMeasured %s on %u cores; medians of %d runs (%d for the %dx rows) with their min-max spread, "
        "warm page cache on both sides.\n\n%s",
        options.Quick ? "Quick mode: a smoke run at tiny sizes, not a measurement.\n" : "", Today().c_str(),
        std::thread::hardware_concurrency(), options.Repetitions, options.ScaleRepetitions, options.ScaleFactor,
        run.Table.Text().c_str());
    return 0;
  } catch (const std::invalid_argument& e) {
    // std::invalid_argument derives from std::exception, so this handler has to stand before the
    // general one. It adds the usage text and returns 2, which lets a script tell wrong options
    // from a failed run, which returns 1.
    std::fprintf(stderr, "catalog_bench: %s\n%s", e.what(), bench::BenchUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "catalog_bench: %s\n", e.what());
    return 1;
  }
}
