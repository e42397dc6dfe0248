/*
 * Measures peak memory by running this same program as a child that does one job and prints its
 * own peak. The parent functions pass a flag and paths to ChildPeakMemory, which reads the number
 * through a pipe; the RunChild functions are the other end. Standard output carries just that
 * number, so errors go to standard error and the exit code reports failure.
 */
#include "bench/peak_memory.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench/system_calls.h"
#include "catalog/movie_list.h"
#include "conversion/conversion_run.h"
#include "runtime/exceptions.h"

// POSIX leaves this declaration to the program; it hands the child the parent's environment.
extern char** environ;

namespace bench {

namespace {

// The child's peak, from its own VmHWM: the rusage of a child counts the
// memory of the parent it was started from as well.
std::int64_t OwnPeakMemory() { return ProcBytes("/proc/self/status", "VmHWM:"); }

// Takes the error number as an argument because posix_spawn returns its error instead of setting
// errno.
[[noreturn]] void Fail(const std::string& what, int errorNumber) {
  throw std::runtime_error(what + ": " + std::strerror(errorNumber));
}

// Runs this program again with `arguments` and reads the peak it prints.
std::int64_t ChildPeakMemory(std::vector<std::string> arguments) {
  int channel[2];
  if (pipe(channel) != 0) Fail("cannot make a pipe", errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the write end of the pipe, so a plain printf reaches the
  // parent.
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, channel[0]);

  std::string program = "/proc/self/exe";
  // These pointers refer into `program` and `arguments`, so neither may change before the spawn.
  std::vector<char*> argv = {program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end before reading: read reports end of file only once every
  // write end is closed, and the loop below would otherwise wait forever.
  close(channel[1]);
  if (spawned != 0) {
    close(channel[0]);
    Fail("cannot start the child", spawned);
  }

  std::string answer;
  char chunk[64];
  for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    answer.append(chunk, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  // Waits only after the pipe is drained, and retries when a signal interrupts; this also reaps
  // the child.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) Fail("cannot wait for the child", errno);
  }
  // A child that exits with 0 but printed nothing counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) {
    throw std::runtime_error("the child " + arguments.front() + " failed");
  }
  return std::atoll(answer.c_str());
}

}  // namespace

std::int64_t ConversionPeakMemory(const std::string& source, const std::string& target) {
  return ChildPeakMemory({ChildConversionFlag, source, target});
}

std::int64_t LoadPeakMemory(const std::string& catalog) { return ChildPeakMemory({ChildLoadFlag, catalog}); }

std::int64_t CheckPeakMemory(const std::string& catalog) { return ChildPeakMemory({ChildCheckFlag, catalog}); }

int RunChildConversion(const std::string& source, const std::string& target) {
  try {
    const conversion::TConversionTotals totals = conversion::RunConversion(source, target, {});
    // One failed item spoils the measurement, so no peak is printed and the parent throws.
    if (totals.Failed != 0) return 1;
  } catch (const rt::Exception& e) {
    std::fprintf(stderr, "child conversion: %s\n", e.Message.c_str());
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(OwnPeakMemory()));
  return 0;
}

int RunChildLoad(const std::string& catalog) {
  try {
    const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
    list->LoadFromFile(catalog);
  } catch (const rt::Exception& e) {
    std::fprintf(stderr, "child load: %s\n", e.Message.c_str());
    return 1;
  }
  // The list is already destroyed here, yet VmHWM is a high-water mark, so releasing memory does
  // not lower the figure.
  std::printf("%lld\n", static_cast<long long>(OwnPeakMemory()));
  return 0;
}

int RunChildCheck(const std::string& catalog) {
  try {
    const conversion::TConversionTotals totals = conversion::CheckConversion(catalog, {});
    if (totals.Failed != 0) return 1;
  } catch (const rt::Exception& e) {
    std::fprintf(stderr, "child check: %s\n", e.Message.c_str());
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(OwnPeakMemory()));
  return 0;
}

}  // namespace bench
