#pragma once
// A fresh folder under /tmp for one test, removed with everything in it.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tooltest {

class TTempFolder {
public:
  // In `base`, an existing folder.
  explicit TTempFolder(const std::string& base = "/tmp") {
    std::string pattern = base + "/vrb-tool-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + base);
    Folder = pattern + "/";
  }
  ~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // Absolute, ending in '/'.
  const std::string& Path() const { return Folder; }
  std::string operator/(const std::string& name) const { return Folder + name; }

  // Writes `bytes` to `name`, creating the folders on the way.
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path path = Folder + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }

private:
  std::string Folder;
};

// A base for TTempFolder whose files live in memory where the system has
// such a folder (so that writing large files costs no disk time), /tmp
// otherwise.
inline std::string MemoryBackedBase() { return access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp"; }

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace tooltest
