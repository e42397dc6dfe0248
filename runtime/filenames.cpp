#include "runtime/filenames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace rt {

bool IsPathDelimiter(char c) { return c == '/' || c == '\\' || c == ':'; }

namespace {

// Index just after the last delimiter; 0 when there is none.
std::size_t NameStart(const std::string& fileName) {
  auto last = std::find_if(fileName.rbegin(), fileName.rend(), IsPathDelimiter);
  return static_cast<std::size_t>(fileName.rend() - last);
}

}  // namespace

std::string ExtractFilePath(const std::string& fileName) { return fileName.substr(0, NameStart(fileName)); }

std::string ExtractFileName(const std::string& fileName) { return fileName.substr(NameStart(fileName)); }

std::string ExtractFileExt(const std::string& fileName) {
  const std::size_t start = NameStart(fileName);
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot < start) return "";
  return fileName.substr(dot);
}

std::string ExpandFileName(const std::string& fileName, const std::string& baseFolder) {
  if (fileName.empty()) return "";
  std::string joined;
  if (fileName.front() == '/') {
    joined = fileName;
  } else {
    const std::string base = baseFolder.empty() ? GetCurrentDir() : ExpandFileName(baseFolder);
    joined = base + "/" + fileName;
  }

  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (begin <= joined.size()) {
    std::size_t end = joined.find('/', begin);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(begin, end - begin);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    begin = end + 1;
  }

  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  if (result.empty() || joined.back() == '/') result += "/";
  return result;
}

std::string ToNativeSeparators(const std::string& fileName) {
  std::string result = fileName;
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

bool DirectoryExists(const std::string& folder) {
  struct stat info {};
  return !folder.empty() && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string GetCurrentDir() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace rt
