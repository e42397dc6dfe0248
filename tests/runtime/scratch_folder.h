/*
 * Ties file-system changes to object lifetimes: constructors make a folder or switch to one, and
 * destructors undo that while ignoring errors, since a throw there could end the program. Where
 * both types are used, declare the TCurrentFolder after its TScratchFolder, so that it goes first
 * and the process has left the folder before it is removed. The current folder belongs to the
 * whole process, so other threads see the switch too.
 */
#pragma once
// A fresh folder for one test, removed with everything in it, and the small
// file helpers the runtime tests share.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace rttest {

class TScratchFolder {
public:
  explicit TScratchFolder(const std::string& base = "/tmp") {
    std::string pattern = base + "/vrb-runtime-XXXXXX";
    // mkdtemp overwrites the six X in place, so it needs the string's own writable buffer, and
    // `pattern` then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Folder = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    // Emptying a folder takes write and search permission on it, which a test may have removed.
    // This restores them for the top folder, not for nested ones.
    std::filesystem::permissions(Folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Folder, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  // Absolute, without a trailing slash.
  const std::string& Path() const { return Folder; }
  std::string operator/(const std::string& name) const { return Folder + "/" + name; }

  // Names in the folder, sorted; hidden ones included.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // The iterator leaves out "." and ".." and promises no order, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  std::string Folder;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes `folder` the current folder for one scope.
class TCurrentFolder {
public:
  explicit TCurrentFolder(const std::string& folder) : Previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~TCurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(Previous, ignored);
  }
  TCurrentFolder(const TCurrentFolder&) = delete;
  TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
  std::filesystem::path Previous;
};

}  // namespace rttest
