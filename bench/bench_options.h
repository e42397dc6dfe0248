#pragma once
// The benchmark program's command line.

#include <cstddef>
#include <string>

namespace bench {

struct TBenchOptions {
  int LoadMovies = 200000;
  int ConvertMovies = 10000;
  std::size_t PictureBytes = 64 * 1024;
  // Picture size of the convert scaling rows; smaller when 10x the full
  // size would not fit the disk or the memory.
  std::size_t ScalePictureBytes = 64 * 1024;
  // The one picture of the peak-memory row for a single large picture.
  std::size_t LargePictureBytes = std::size_t{1} << 30;
  // The catalogs that reach their pictures through a link back to their
  // folder: how many pictures, and how often the link stands in each path.
  int LoopedPictures = 20000;
  int LoopedDepth = 32;
  int ScaleFactor = 10;
  int Repetitions = 5;
  int ScaleRepetitions = 3;
  bool Scaling = true;
  // Where the generated data goes; empty: a new folder under $TMPDIR.
  std::string Folder;
  bool KeepData = false;
  bool Quick = false;
};

inline constexpr const char* BenchUsage =
    "usage: catalog_bench [--quick] [--load-movies N] [--convert-movies N]\n"
    "                     [--picture-kib N] [--scale-picture-kib N] [--large-picture-mib N]\n"
    "                     [--scale N]\n"
    "                     [--repetitions N] [--scale-repetitions N] [--no-scaling]\n"
    "                     [--folder PATH] [--keep]\n"
    "  --quick   tiny sizes and one repetition: a smoke run, not a measurement\n"
    "  --folder  where generated data goes (default $BENCH_DIR, else a new folder in $TMPDIR);\n"
    "            with --keep, data generated there is kept and reused by later runs\n";

// Throws std::invalid_argument with a one-line reason for a bad command line.
TBenchOptions ParseBenchOptions(int argc, char** argv);

}  // namespace bench
