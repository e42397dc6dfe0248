#pragma once
// The environment a test gives the programs it starts: its own, with some
// variables set on top.

#include <string>
#include <vector>

extern char** environ;

namespace support {

// The test's own environment, with `changes` ("NAME=VALUE") set on top of it.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    bool replaced = false;
    for (const std::string& change : changes) {
      replaced = replaced || variable.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0;
    }
    if (!replaced) result.push_back(variable);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

}  // namespace support
