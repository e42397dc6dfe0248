#pragma once
// Runs a program with its output caught in files, and kills it when it
// takes longer than a test may wait.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/child_environment.h"
#include "support/temp_folder.h"

namespace support {

struct TProcessResult {
  int ExitCode = -1;  // -1 when killed or stopped by a signal
  bool TimedOut = false;
  std::string Out;
  std::string Err;
};

// Where the program's standard output goes.
enum class TOutput {
  File,         // caught in TProcessResult::Out
  ClosedPipe,   // a pipe whose reader has gone (as `| head -1` leaves it): writes fail with EPIPE
  FullDevice,   // /dev/full: writes fail with ENOSPC
  StalledPipe,  // a pipe of one page whose reader never reads (a pager that waits): writes block once it is full
};

// `whileRunning`, when given, is called with the child's id right after the
// start (to signal it, for example); the wait for its end follows.
inline TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::string& workingFolder,
                                 std::chrono::seconds timeout = std::chrono::seconds(30),
                                 TOutput output = TOutput::File,
                                 const std::vector<std::string>& environmentChanges = {},
                                 const std::function<void(pid_t child)>& whileRunning = {}) {
  const TTempFolder outputs;
  const std::string outPath = outputs / "stdout", errPath = outputs / "stderr";
  int pipeEnds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (output == TOutput::ClosedPipe || output == TOutput::StalledPipe) {
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (output == TOutput::ClosedPipe) close(pipeEnds[0]);
    // The smallest a pipe can be, so that a test knows which line fills it.
    if (output == TOutput::StalledPipe && fcntl(pipeEnds[1], F_SETPIPE_SZ, 4096) != 4096) {
      throw std::runtime_error("cannot shrink the pipe");
    }
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, output == TOutput::FullDevice ? "/dev/full" : outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment = support::EnvironmentWith(environmentChanges);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  // The child starts as from an interactive shell, whatever this process
  // ignores or blocks: a non-interactive shell starts background jobs with
  // SIGINT ignored.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signalNumber);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  if (whileRunning) whileRunning(child);

  TProcessResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.TimedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (output == TOutput::StalledPipe) close(pipeEnds[0]);
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  const std::vector<std::uint8_t> out = ReadFile(outPath), err = ReadFile(errPath);
  result.Out.assign(out.begin(), out.end());
  result.Err.assign(err.begin(), err.end());
  return result;
}

}  // namespace support
