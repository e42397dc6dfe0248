/*
 * Turns the command line into a TBenchOptions. The struct's defaults come first, BENCH_DIR may
 * then replace the folder, and the arguments are applied from left to right, so a later one wins.
 * Unusable input throws std::invalid_argument, which main answers with the usage text.
 */
#include "bench/bench_options.h"

#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

// The whole text must be a number from 1 to 1,000,000,000: "", "0" and "12x" are rejected. The
// upper bound keeps the cast to int lossless and also catches the limit value strtol returns on
// overflow.
int PositiveNumber(const std::string& option, const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value <= 0 || value > 1000000000) {
    throw std::invalid_argument(option + " needs a positive number, not \"" + text + "\"");
  }
  return static_cast<int>(value);
}

}  // namespace

TBenchOptions ParseBenchOptions(int argc, char** argv) {
  TBenchOptions options;
  if (const char* folder = std::getenv("BENCH_DIR"); folder != nullptr) options.Folder = folder;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // The option's value: the next argument, consumed.
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
      return argv[++i];
    };
    const auto number = [&] { return PositiveNumber(option, value()); };
    // Widened before multiplying: 4,000,000 KiB is over 4 billion bytes, more than an int holds.
    const auto kibibytes = [&] { return static_cast<std::size_t>(number()) * 1024; };
    // Overwrites sizes where it stands: "--quick --repetitions 3" runs three times, the reverse
    // order once.
    if (option == "--quick") {
      options.Quick = true;
      options.LoadMovies = 2000;
      options.ConvertMovies = 200;
      options.LargePictureBytes = std::size_t{8} << 20;
      options.LoopedPictures = 200;
      options.LoopedDepth = 8;
      options.ScaleFactor = 2;
      options.Repetitions = 1;
      options.ScaleRepetitions = 1;
    } else if (option == "--load-movies") {
      options.LoadMovies = number();
    } else if (option == "--convert-movies") {
      options.ConvertMovies = number();
    } else if (option == "--picture-kib") {
      options.PictureBytes = kibibytes();
    } else if (option == "--scale-picture-kib") {
      options.ScalePictureBytes = kibibytes();
    } else if (option == "--large-picture-mib") {
      options.LargePictureBytes = kibibytes() * 1024;
    } else if (option == "--scale") {
      options.ScaleFactor = number();
    } else if (option == "--repetitions") {
      options.Repetitions = number();
    } else if (option == "--scale-repetitions") {
      options.ScaleRepetitions = number();
    } else if (option == "--no-scaling") {
      options.Scaling = false;
    } else if (option == "--folder") {
      options.Folder = value();
    } else if (option == "--keep") {
      options.KeepData = true;
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  return options;
}

}  // namespace bench
