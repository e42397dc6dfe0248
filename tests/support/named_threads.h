#pragma once
// The process's threads that bear a name, counted by the system's list of
// them: a sanitizer may start threads of its own, so only the name tells.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace support {

inline int ThreadsNamed(const std::string& name) {
  int threads = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string given;
    std::getline(comm, given);
    threads += given == name ? 1 : 0;
  }
  return threads;
}

// A joined thread leaves the system's list a moment after the join returns.
inline int ThreadsNamedOnceGone(const std::string& name) {
  for (int wait = 0; wait < 200 && ThreadsNamed(name) != 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ThreadsNamed(name);
}

}  // namespace support
