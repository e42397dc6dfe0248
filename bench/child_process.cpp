/*
 * Runs programs one at a time and measures each from just before its start until it has been
 * reaped. MeasurePrograms goes through all programs in every round, so a slow change in the
 * machine's load touches them alike, and turns the collected times into one entry per program, in
 * the order given.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace bench {

namespace {

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

struct TChildTimes {
  double WallSeconds = 0;
  double CpuSeconds = 0;
};

// The first argument must be a path, since posix_spawn does not search PATH. Only standard output
// is redirected; error messages still reach the benchmark's own error stream.
TChildTimes RunProgram(const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The argument vector needs writable pointers; these copies own the characters and must stay
  // unchanged until the spawn.
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(failed));
  int status = 0;
  rusage usage{};
  // A signal can interrupt the wait, in which case it is simply repeated.
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + arguments[0]);
  }
  const auto stop = std::chrono::steady_clock::now();
  // The message shows the raw wait status: on Linux, exit code 1 appears as 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(arguments[0] + " ended with status " + std::to_string(status));
  return {std::chrono::duration<double>(stop - start).count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

}  // namespace

std::vector<TStepTimes> MeasurePrograms(int repetitions, const std::vector<std::vector<std::string>>& programs,
                                        const std::function<void(std::size_t program)>& prepare) {
  std::vector<std::vector<double>> wall(programs.size());
  std::vector<std::vector<double>> cpu(programs.size());
  // At least one round runs, so no spread is taken of an empty list.
  for (int round = 0; round < std::max(1, repetitions); ++round) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      if (prepare) prepare(i);
      const TChildTimes times = RunProgram(programs[i]);
      wall[i].push_back(times.WallSeconds);
      cpu[i].push_back(times.CpuSeconds);
    }
  }
  std::vector<TStepTimes> times;
  for (std::size_t i = 0; i < programs.size(); ++i) times.push_back({SpreadOf(wall[i]), SpreadOf(cpu[i]), wall[i]});
  return times;
}

}  // namespace bench
