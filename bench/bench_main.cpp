// catalog_bench: load, save and conversion timed against plain system-call
// baselines in the same run, the conversion's peak memory, and how time
// grows with ten times the movies. Prints a Markdown table.

#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/bench_options.h"
#include "bench/benchmark_cases.h"
#include "bench/data_folder.h"
#include "bench/peak_memory.h"
#include "bench/report_table.h"
#include "bench/system_calls.h"

namespace {

using bench::TCaseResult;

constexpr double MiB = 1024.0 * 1024.0;

void Progress(const std::string& text) {
  std::fprintf(stderr, "catalog_bench: %s\n", text.c_str());
  std::fflush(stderr);
}

std::string Met(bool met) { return met ? "yes" : "**no**"; }

std::string Throughput(const TCaseResult& result) {
  return bench::FixedText(static_cast<double>(result.Bytes) / MiB / result.Seconds, 1) + " MiB/s, " +
         bench::CountText(static_cast<std::int64_t>(result.Movies / result.Seconds)) + " movies/s";
}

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
  for (; bytes > 4096; bytes /= 2) {
    const double total = static_cast<double>(bytes) * movies;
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

struct TRun {
  bench::TBenchOptions Options;
  bench::TDataFolder Data;
  bench::TReportTable Table{{"Case", "Size", "Time", "Baseline", "Ratio", "Goal", "Met", "Throughput"}};

  explicit TRun(const bench::TBenchOptions& options) : Options(options), Data(options.Folder, options.KeepData) {}

  TCaseResult Load(int movies, int repetitions, cat::TRef<cat::TMovieList>& loaded) {
    const bench::TCatalogShape shape{movies, 0};
    Progress("preparing " + bench::CountText(movies) + " movies");
    const bench::TGeneratedCatalog catalog = Data.Catalog(shape);
    Progress("timing load of " + bench::MebibytesText(catalog.CatalogBytes));
    const TCaseResult result = bench::MeasureLoad(catalog, repetitions, loaded);
    if (result.Movies != movies) throw std::runtime_error("the load did not read every movie");
    return result;
  }

  TCaseResult Convert(int movies, std::size_t pictureBytes, int repetitions, std::int64_t* peakMemory,
                      TCaseResult* otherCase = nullptr) {
    const bench::TCatalogShape shape{movies, pictureBytes};
    Progress("preparing " + bench::CountText(movies) + " movies with pictures of " +
             std::to_string(pictureBytes / 1024) + " KiB");
    const bench::TGeneratedCatalog catalog = Data.Catalog(shape);
    Progress("timing conversion");
    const TCaseResult result = bench::MeasureConvert(catalog, repetitions);
    if (peakMemory != nullptr) {
      Progress("measuring peak memory of a conversion");
      const std::string target = Data.Root() + "/converted-in-child.vrb";
      *peakMemory = bench::ConversionPeakMemory(catalog.CatalogPath, target);
      bench::RemoveFile(target);
    }
    if (otherCase != nullptr) {
      Progress("timing conversion of picture names in other case");
      *otherCase = bench::MeasureOtherCaseConvert(catalog, repetitions);
    }
    Data.Release(shape);
    return result;
  }

  void LoadAndSave() {
    cat::TRef<cat::TMovieList> loaded;
    const TCaseResult load = Load(Options.LoadMovies, Options.Repetitions, loaded);
    const std::string size = bench::CountText(load.Movies) + " movies, " + bench::MebibytesText(load.Bytes);
    Table.AddRow({"load", size, bench::SecondsText(load.Seconds), "one read: " + bench::SecondsText(load.BaselineSeconds),
                  bench::RatioText(load.Ratio()), "<= 4x", Met(load.Ratio() <= 4), Throughput(load)});
    Progress("timing save");
    const TCaseResult save = bench::MeasureSave(*loaded, Data.Root(), Options.Repetitions);
    Table.AddRow({"save", size, bench::SecondsText(save.Seconds),
                  "write + fsync: " + bench::SecondsText(save.BaselineSeconds), bench::RatioText(save.Ratio()), "<= 3x",
                  Met(save.Ratio() <= 3), Throughput(save)});
    LoadOnce = load;
    loaded.reset();
    Data.Release({Options.LoadMovies, 0});
  }

  void ConvertAndMemory() {
    std::int64_t peak = 0;
    TCaseResult otherCase;
    const TCaseResult convert =
        Convert(Options.ConvertMovies, Options.PictureBytes, Options.Repetitions, &peak, &otherCase);
    Table.AddRow({"convert", bench::CountText(convert.Movies) + " movies x " + std::to_string(Options.PictureBytes / 1024) +
                                 " KiB, output " + bench::MebibytesText(convert.Bytes),
                  bench::SecondsText(convert.Seconds), "copy limit: " + bench::SecondsText(convert.BaselineSeconds),
                  bench::RatioText(convert.Ratio()), "<= 1.25x", Met(convert.Ratio() <= 1.25), Throughput(convert)});
    const double heldRatio = convert.Seconds / convert.HeldBaselineSeconds;
    Table.AddRow({"convert, against a copy that holds every picture", "as above", bench::SecondsText(convert.Seconds),
                  "held copy: " + bench::SecondsText(convert.HeldBaselineSeconds), bench::RatioText(heldRatio),
                  "none: shows what fresh memory costs", "", ""});
    Table.AddRow({"convert, every picture name in other case than its file", "as above",
                  bench::SecondsText(otherCase.Seconds), "exact names: " + bench::SecondsText(otherCase.BaselineSeconds),
                  bench::RatioText(otherCase.Ratio()), "<= 1.5x", Met(otherCase.Ratio() <= 1.5), Throughput(otherCase)});
    const double limit = 1.2 * static_cast<double>(convert.Bytes) + 32 * MiB;
    const double ratio = static_cast<double>(peak) / static_cast<double>(convert.Bytes);
    Table.AddRow({"peak memory, convert", "output " + bench::MebibytesText(convert.Bytes), bench::MebibytesText(peak),
                  "limit: " + bench::MebibytesText(static_cast<std::int64_t>(limit)), bench::RatioText(ratio) + " output",
                  "<= 1.2x output + 32 MiB", Met(static_cast<double>(peak) <= limit), ""});
    if (Options.PictureBytes == Options.ScalePictureBytes) ConvertOnce = convert;
  }

  void Scaling() {
    const int factor = Options.ScaleFactor;
    const std::string times = std::to_string(factor) + "x";
    const double allowed = factor * 1.1;
    {
      cat::TRef<cat::TMovieList> loaded;
      const TCaseResult large = Load(Options.LoadMovies * factor, Options.ScaleRepetitions, loaded);
      loaded.reset();
      Data.Release({Options.LoadMovies * factor, 0});
      const double growth = large.Seconds / LoadOnce.Seconds;
      Table.AddRow({"load, " + times + " movies",
                    bench::CountText(large.Movies) + " movies, " + bench::MebibytesText(large.Bytes),
                    bench::SecondsText(large.Seconds), "1x load: " + bench::SecondsText(LoadOnce.Seconds),
                    bench::RatioText(growth), "<= " + bench::FixedText(allowed, 1) + "x", Met(growth <= allowed),
                    bench::RatioText(large.Ratio()) + " one read; " + Throughput(large)});
    }
    const int movies = Options.ConvertMovies * factor;
    std::string shortOf;
    const std::size_t pictureBytes = FittingPictureBytes(Options.ScalePictureBytes, movies, Data.Root(), shortOf);
    std::string note;
    if (pictureBytes != Options.ScalePictureBytes) {
      note = " (" + std::to_string(Options.ScalePictureBytes / 1024) + " KiB would not fit in " + shortOf + ")";
    }
    if (ConvertOnce.Movies == 0 || pictureBytes != Options.PictureBytes) {
      ConvertOnce = Convert(Options.ConvertMovies, pictureBytes, Options.ScaleRepetitions, nullptr);
    }
    std::int64_t peak = 0;
    const TCaseResult large = Convert(movies, pictureBytes, Options.ScaleRepetitions, &peak);
    const double growth = large.Seconds / ConvertOnce.Seconds;
    Table.AddRow({"convert, " + times + " movies",
                  bench::CountText(large.Movies) + " movies x " + std::to_string(pictureBytes / 1024) + " KiB" + note +
                      ", output " + bench::MebibytesText(large.Bytes),
                  bench::SecondsText(large.Seconds), "1x convert: " + bench::SecondsText(ConvertOnce.Seconds),
                  bench::RatioText(growth), "<= " + bench::FixedText(allowed, 1) + "x", Met(growth <= allowed),
                  bench::RatioText(large.Ratio()) + " copy limit; peak memory " + bench::MebibytesText(peak) + "; " +
                      Throughput(large)});
  }

  TCaseResult LoadOnce;
  TCaseResult ConvertOnce;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == bench::ChildConversionFlag) return bench::RunChildConversion(argv[2], argv[3]);
  try {
    const bench::TBenchOptions options = bench::ParseBenchOptions(argc, argv);
    TRun run(options);
    run.LoadAndSave();
    run.ConvertAndMemory();
    if (options.Scaling) run.Scaling();
    std::printf("%sMeasured %s on %u cores; medians of %d runs (%d for the %dx rows), warm page cache on both sides.\n\n%s",
                options.Quick ? "Quick mode: a smoke run at tiny sizes, not a measurement.\n" : "", Today().c_str(),
                std::thread::hardware_concurrency(), options.Repetitions, options.ScaleRepetitions, options.ScaleFactor,
                run.Table.Text().c_str());
    return 0;
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "catalog_bench: %s\n%s", e.what(), bench::BenchUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "catalog_bench: %s\n", e.what());
    return 1;
  }
}
