/*
 * Times steps over interleaved rounds and reduces each step's samples to a median, minimum and
 * maximum. MeasureSteps collects wall and CPU samples and passes them to SpreadOf; PairRatios
 * later divides the wall times it kept in round order.
 */
#include "bench/timing.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace bench {

namespace {

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

// Works on its own copy, since sorting loses the round order. No samples give zeros; an even count
// averages the middle two, so 1, 2, 4, 9 give 3.
TSpread SpreadOf(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  const std::size_t middle = samples.size() / 2;
  const double median = samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
  return {median, samples.front(), samples.back()};
}

TSpread PairRatios(const TStepTimes& step, const TStepTimes& baseline) {
  std::vector<double> ratios;
  for (std::size_t round = 0; round < step.Walls.size() && round < baseline.Walls.size(); ++round) {
    ratios.push_back(step.Walls[round] / baseline.Walls[round]);
  }
  return SpreadOf(ratios);
}

std::vector<TStepTimes> MeasureSteps(int repetitions, const std::vector<TTimedStep>& steps) {
  std::vector<std::vector<double>> wall(steps.size());
  std::vector<std::vector<double>> cpu(steps.size());
  // Zero or negative repetitions still run one round.
  for (int round = 0; round < std::max(1, repetitions); ++round) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].Prepare) steps[i].Prepare();
      // The CPU clock is read outside the wall-clock pair, which keeps its cost out of the wall
      // time.
      const double cpuStart = ProcessCpuSeconds();
      const auto start = std::chrono::steady_clock::now();
      steps[i].Body();
      const auto stop = std::chrono::steady_clock::now();
      cpu[i].push_back(ProcessCpuSeconds() - cpuStart);
      wall[i].push_back(std::chrono::duration<double>(stop - start).count());
    }
  }
  std::vector<TStepTimes> times;
  for (std::size_t i = 0; i < steps.size(); ++i) times.push_back({SpreadOf(wall[i]), SpreadOf(cpu[i]), wall[i]});
  return times;
}

}  // namespace bench
