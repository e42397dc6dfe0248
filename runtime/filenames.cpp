/*
 * Splits file names as plain text and turns relative names into absolute ones. For the latter
 * there are two ways: ExpandFileName removes ".." by text alone, while ResolvedFileName first asks
 * the system where it leads, so that symbolic links are heeded. Both start a relative name with an
 * empty base folder from CurrentFolderFor, which throws when the current folder cannot be told;
 * GetCurrentDir returns an empty string then.
 */
#include "runtime/filenames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "runtime/exceptions.h"

namespace rt {

bool IsPathDelimiter(char c) { return c == '/' || c == '\\' || c == ':'; }

namespace {

// Index just after the last delimiter; 0 when there is none.
std::size_t NameStart(const std::string& fileName) {
  // For "a/b.c" the reverse search stops at index 1, and its distance to rend() is 2, the index of
  // "b".
  auto last = std::find_if(fileName.rbegin(), fileName.rend(), IsPathDelimiter);
  return static_cast<std::size_t>(fileName.rend() - last);
}

}  // namespace

std::string ExtractFolderAtAnyDelimiter(const std::string& fileName) { return fileName.substr(0, NameStart(fileName)); }

std::string ExtractFileName(const std::string& fileName) { return fileName.substr(NameStart(fileName)); }

// Heeds no other delimiter: "a/c:d" gives "a/" here but "a/c:" from ExtractFolderAtAnyDelimiter.
std::string ExtractFolderAtSlash(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string ExtractFileExt(const std::string& fileName) {
  const std::size_t start = NameStart(fileName);
  const std::size_t dot = fileName.rfind('.');
  // A dot in a folder starts no extension: in "v1.2/readme" the dot is at 2 and the name starts at
  // 5. A name such as ".profile" is all extension.
  if (dot == std::string::npos || dot < start) return "";
  return fileName.substr(dot);
}

std::string ExpandFileName(const std::string& fileName, const std::string& baseFolder) {
  if (fileName.empty()) return "";
  std::string joined;
  if (fileName.front() == '/') {
    joined = fileName;
  } else {
    const std::string base = baseFolder.empty() ? CurrentFolderFor(fileName) : ExpandFileName(baseFolder);
    joined = base + "/" + fileName;
  }

  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (begin <= joined.size()) {
    std::size_t end = joined.find('/', begin);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(begin, end - begin);
    if (part == "..") {
      // At the root there is nothing to remove, so "/../a" gives "/a".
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

namespace {

// Just past the last ".." component of `path`; npos when it has none.
std::size_t EndOfLastParentReference(const std::string& path) {
  std::size_t end = std::string::npos;
  for (std::size_t begin = 0; begin <= path.size();) {
    std::size_t next = path.find('/', begin);
    if (next == std::string::npos) next = path.size();
    if (path.compare(begin, next - begin, "..") == 0) end = next;
    begin = next + 1;
  }
  return end;
}

}  // namespace

std::string ResolvedFileName(const std::string& fileName, const std::string& baseFolder) {
  if (fileName.empty()) return "";
  std::string joined = fileName;
  if (fileName.front() != '/') {
    const std::string base = baseFolder.empty() ? CurrentFolderFor(fileName) : ResolvedFileName(baseFolder);
    joined = base + (base.back() == '/' ? "" : "/") + fileName;
  }
  const std::size_t end = EndOfLastParentReference(joined);
  // Without "..", dropping "." and doubled slashes changes nothing the
  // system would see.
  if (end == std::string::npos) return ExpandFileName(joined);
  // Only the part up to the last ".." has to exist; the rest may be a file still to be created. If
  // /home/u/link points to /data/x, "/home/u/link/../b" has its start resolved to /data and ends
  // as /data/b, where ExpandFileName would give /home/u/b.
  char* resolved = realpath(joined.substr(0, end).c_str(), nullptr);
  // The ".." stay in for the system to follow, since removing them by text could name another
  // file.
  if (resolved == nullptr) return joined;
  const std::string parent = resolved;
  std::free(resolved);
  return ExpandFileName(parent + joined.substr(end));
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

namespace {

// The current folder; "" with the system's reason in `error` when it
// cannot tell.
std::string ReadCurrentFolder(int& error) {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      error = errno;
      return "";
    }
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

std::string GetCurrentDir() {
  int ignored = 0;
  return ReadCurrentFolder(ignored);
}

std::string CurrentFolderFor(const std::string& fileName) {
  int error = 0;
  std::string folder = ReadCurrentFolder(error);
  if (!folder.empty()) return folder;
  // getcwd reports ENOENT when the folder the process stands in was deleted.
  throw ECurrentFolderError(fileName, error == ENOENT ? CurrentFolderRemovedText : SystemErrorText(error));
}

}  // namespace rt
