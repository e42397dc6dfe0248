#pragma once
// A fresh folder for one test, removed with everything in it, and the small
// file helpers the tests share.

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

namespace support {

// Where temporary folders go: $TMPDIR when set, /tmp otherwise.
inline std::string TemporaryBase() {
  const char* given = getenv("TMPDIR");
  return given != nullptr && *given != '\0' ? given : "/tmp";
}

class TTempFolder {
public:
  // In `base`, an existing folder.
  explicit TTempFolder(const std::string& base = TemporaryBase()) {
    std::string pattern = base + "/vrb-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + base);
    Folder = pattern;
  }
  ~TTempFolder() {
    MakeRemovable(Folder);
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // Absolute, without a trailing slash; `folder / ""` is the folder with one.
  const std::string& Path() const { return Folder; }
  std::string operator/(const std::string& name) const { return Folder + "/" + name; }

  // Writes `bytes` to `name`, creating the folders on the way.
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path path = *this / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }

  // Names in the folder, sorted; hidden ones included.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  // Tests take rights away from their folders; the owner gets them back, so
  // that everything in them can be removed, whoever runs the tests.
  static void MakeRemovable(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto entry = fs::directory_iterator(folder, ignored); entry != fs::directory_iterator();
         entry.increment(ignored)) {
      if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) MakeRemovable(entry->path());
    }
  }

  std::string Folder;
};

// A base for TTempFolder whose files live in memory where the system has
// such a folder (so that writing large files costs no disk time),
// TemporaryBase() otherwise.
inline std::string MemoryBackedBase() { return access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : TemporaryBase(); }

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// As ReadFile, as text, and failing for a file that cannot be opened.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace support
