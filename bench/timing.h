#pragma once
// Repeated, interleaved runs and their spread. A case and its baseline run
// turn about (case, baseline, case, ...) so that drift in the machine's
// state touches both alike; the median ignores the odd disturbed run, and
// the minimum and maximum show how disturbed the runs were.

#include <functional>
#include <vector>

namespace bench {

struct TTimedStep {
  std::function<void()> Prepare;  // untimed, before every run (may be empty)
  std::function<void()> Body;     // timed
};

struct TSpread {
  double Median = 0;
  double Min = 0;
  double Max = 0;
};

// Wall-clock seconds, and the CPU seconds of every thread of the process
// over the same stretch.
struct TStepTimes {
  TSpread Wall;
  TSpread Cpu;
  std::vector<double> Walls;  // each round's wall-clock seconds, in order
};

TSpread SpreadOf(std::vector<double> samples);

// The ratio of `step` to `baseline` round by round: pairs timed side by
// side, so that a drift of the machine's speed touches both alike.
TSpread PairRatios(const TStepTimes& step, const TStepTimes& baseline);

// The times of each step over `repetitions` rounds.
std::vector<TStepTimes> MeasureSteps(int repetitions, const std::vector<TTimedStep>& steps);

}  // namespace bench
