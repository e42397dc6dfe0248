#include "bench/timing.h"

#include <algorithm>
#include <chrono>

namespace bench {

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

std::vector<double> MedianSeconds(int repetitions, const std::vector<TTimedStep>& steps) {
  std::vector<std::vector<double>> samples(steps.size());
  for (int round = 0; round < std::max(1, repetitions); ++round) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].Prepare) steps[i].Prepare();
      const auto start = std::chrono::steady_clock::now();
      steps[i].Body();
      const auto stop = std::chrono::steady_clock::now();
      samples[i].push_back(std::chrono::duration<double>(stop - start).count());
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& stepSamples : samples) medians.push_back(Median(stepSamples));
  return medians;
}

}  // namespace bench
