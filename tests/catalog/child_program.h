#pragma once
// Starts the catalog_child helper as a process of its own and waits for it
// with wait4, so that its resource use (peak memory) is its own and not
// that of any earlier child of the test.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_environment.h"

namespace cattest {

struct TChildResult {
  bool Exited = false;  // false when a signal ended it
  int ExitCode = -1;
  long PeakKiB = 0;  // ru_maxrss of the child alone
  std::string Out;
};

// Starts CATALOG_CHILD_PATH with `arguments` and the environment changed by
// `settings` ("NAME=value"); its standard output goes to `outputFile`
// (created or emptied).
inline pid_t StartChild(const std::vector<std::string>& arguments, const std::string& outputFile,
                        const std::vector<std::string>& settings = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words = {CATALOG_CHILD_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = support::EnvironmentWith(settings);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawn(&child, CATALOG_CHILD_PATH, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " CATALOG_CHILD_PATH);
  return child;
}

inline TChildResult WaitForChild(pid_t child, const std::string& outputFile) {
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  TChildResult result;
  result.Exited = WIFEXITED(status);
  if (result.Exited) result.ExitCode = WEXITSTATUS(status);
  result.PeakKiB = usage.ru_maxrss;
  std::ifstream in(outputFile, std::ios::binary);
  result.Out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

inline TChildResult RunChild(const std::vector<std::string>& arguments, const std::string& outputFile,
                             const std::vector<std::string>& settings = {}) {
  return WaitForChild(StartChild(arguments, outputFile, settings), outputFile);
}

}  // namespace cattest
