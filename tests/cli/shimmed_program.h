#pragma once
// vrb-import run as a child with the save fault library preloaded, and the
// small catalog and file checks the tests of its saves share.

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/movie_bytes.h"

namespace clitest {

inline const std::string Program = VRB_IMPORT_PATH;
using Names = std::vector<std::string>;

// A catalog without pictures: what vrb-import writes is its own bytes.
inline const std::vector<std::uint8_t>& Films() {
  static const std::vector<std::uint8_t> films = support::Catalog41({{1, "A", "Film", "", {}}});
  return films;
}

inline std::string FilmsText() { return std::string(Films().begin(), Films().end()); }

inline struct stat StatOf(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) ADD_FAILURE() << "no " << path;
  return info;
}

inline mode_t ModeOf(const std::string& path) { return StatOf(path).st_mode & 07777; }

inline bool IsLink(const std::string& path) { return S_ISLNK(StatOf(path).st_mode); }

// vrb-import `arguments` in `folder`, with `environment` set for it and
// the save fault library preloaded; `whileRunning` as in RunProgram.
inline support::TProcessResult Convert(const std::string& folder, const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& environment = {},
                                       const std::function<void(pid_t)>& whileRunning = {}) {
  std::vector<std::string> words = {"LD_PRELOAD=" SAVE_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0"};
  words.insert(words.end(), environment.begin(), environment.end());
  words.push_back(Program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return support::RunProgram("/usr/bin/env", words, folder, std::chrono::seconds(30), support::TOutput::File, {},
                             whileRunning);
}

}  // namespace clitest
