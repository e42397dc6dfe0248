#include "runtime/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>

#include "runtime/exceptions.h"

namespace rt {

namespace {

// Links followed before giving up, as the kernel does.
constexpr int MaxLinkHops = 40;

// The names of `path` between slashes, in order, put before those in
// `left`; a trailing slash adds an empty last name, which asks for a folder.
void PutInFront(const std::string& path, std::deque<std::string>& left) {
  std::deque<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) names.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (!path.empty() && path.back() == '/') names.emplace_back();
  left.insert(left.begin(), names.begin(), names.end());
}

TOwnedHandle OpenAt(int folder, const char* name, int flags, const std::string& reportedPath) {
  const int handle = openat(folder, name, flags | O_CLOEXEC);
  if (handle < 0) throw EFCreateError(reportedPath, SystemErrorText(errno));
  return TOwnedHandle(handle);
}

// The kernel's rule for protected symbolic links.
bool MayFollow(int folder, const struct stat& link) {
  struct stat info {};
  if (fstat(folder, &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == info.st_uid;
}

std::string ReadLinkAt(int folder, const std::string& name, const std::string& reportedPath) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
  if (length < 0) throw EFCreateError(reportedPath, SystemErrorText(errno));
  target.resize(static_cast<std::size_t>(length));
  return target;
}

// Puts the text of the link `name` in `folder` before the names left to walk;
// an absolute one starts again at the root.
void FollowLink(TOwnedHandle& folder, const std::string& name, const struct stat& link, std::deque<std::string>& left,
                int& hops, const std::string& reportedPath) {
  const auto fail = [&](int errorNumber) { return EFCreateError(reportedPath, SystemErrorText(errorNumber)); };
  if (++hops > MaxLinkHops) throw fail(ELOOP);
  if (!MayFollow(folder.Get(), link)) throw fail(EACCES);
  const std::string text = ReadLinkAt(folder.Get(), name, reportedPath);
  if (text.empty()) throw fail(ENOENT);
  if (text.front() == '/') folder = OpenAt(AT_FDCWD, "/", O_PATH | O_DIRECTORY, reportedPath);
  PutInFront(text, left);
}

}  // namespace

TSaveTarget FindSaveTarget(const std::string& absolutePath, const std::string& reportedPath) {
  const auto fail = [&](int errorNumber) { return EFCreateError(reportedPath, SystemErrorText(errorNumber)); };
  constexpr int Walking = O_PATH | O_DIRECTORY;
  TOwnedHandle folder = OpenAt(AT_FDCWD, "/", Walking, reportedPath);
  std::deque<std::string> left;
  PutInFront(absolutePath, left);
  int hops = 0;
  for (;;) {
    // The root itself, or a name that ends in "/", "." or "..": a folder.
    if (left.empty()) throw fail(EISDIR);
    const std::string name = left.front();
    left.pop_front();
    const bool last = left.empty();
    if (name.empty() || name == ".") {
      if (last) throw fail(EISDIR);
      continue;
    }
    if (name == "..") {
      folder = OpenAt(folder.Get(), "..", Walking, reportedPath);
      continue;
    }
    struct stat info {};
    if (fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) throw fail(errno);
    } else if (S_ISLNK(info.st_mode)) {
      FollowLink(folder, name, info, left, hops, reportedPath);
      continue;
    } else if (!last) {
      if (!S_ISDIR(info.st_mode)) throw fail(ENOTDIR);
      folder = OpenAt(folder.Get(), name.c_str(), Walking | O_NOFOLLOW, reportedPath);
      continue;
    }
    // A folder that cannot be opened to be synced (write and search rights
    // but no read right) fails here, before anything is written.
    return {OpenAt(folder.Get(), ".", O_RDONLY | O_DIRECTORY, reportedPath), name};
  }
}

}  // namespace rt
