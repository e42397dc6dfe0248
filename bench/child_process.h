#pragma once
// Other programs timed as whole processes: wall-clock time from start to
// reaping, and the CPU time the system charged to each.

#include <functional>
#include <string>
#include <vector>

#include "bench/timing.h"

namespace bench {

// Each program (its path first, then its arguments) run `repetitions`
// times, the programs in turn, standard output sent to /dev/null, with
// `prepare` (when given) called untimed with the program's index before
// each of its runs; std::runtime_error unless every run exits with 0.
std::vector<TStepTimes> MeasurePrograms(int repetitions, const std::vector<std::vector<std::string>>& programs,
                                        const std::function<void(std::size_t program)>& prepare = {});

}  // namespace bench
