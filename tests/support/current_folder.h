#pragma once
// Makes a folder the current folder for one scope.

#include <filesystem>
#include <string>

namespace support {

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

}  // namespace support
