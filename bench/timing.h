#pragma once
// Repeated, interleaved runs and their medians. A case and its baseline run
// turn about (case, baseline, case, ...) so that drift in the machine's
// state touches both alike; the median ignores the odd disturbed run.

#include <functional>
#include <vector>

namespace bench {

struct TTimedStep {
  std::function<void()> Prepare;  // untimed, before every run (may be empty)
  std::function<void()> Body;     // timed
};

// Median wall-clock seconds of each step over `repetitions` rounds.
std::vector<double> MedianSeconds(int repetitions, const std::vector<TTimedStep>& steps);

}  // namespace bench
