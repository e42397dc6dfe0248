#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "runtime/exceptions.h"
#include "runtime/filenames.h"
#include "runtime/streams.h"

namespace rt {

namespace {

// Links followed before giving up, as the kernel does.
constexpr int MaxLinkHops = 40;
// Keeps the temporary's name within NAME_MAX whatever the target's length.
constexpr std::size_t MaxNamePartInTemporary = 200;

struct TSplitPath {
  std::string Folder;
  std::string Name;
};

TSplitPath SplitAtLastSlash(const std::string& absolutePath) {
  const std::size_t slash = absolutePath.rfind('/');
  return {slash == 0 ? "/" : absolutePath.substr(0, slash), absolutePath.substr(slash + 1)};
}

std::string RealFolder(const std::string& folder, const std::string& reportedPath) {
  const std::unique_ptr<char, void (*)(void*)> resolved(realpath(folder.c_str(), nullptr), std::free);
  if (resolved == nullptr) throw EFCreateError(reportedPath, SystemErrorText(errno));
  return resolved.get();
}

std::string ReadLink(const std::string& path, const std::string& reportedPath) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  if (length < 0) throw EFCreateError(reportedPath, SystemErrorText(errno));
  target.resize(static_cast<std::size_t>(length));
  return target;
}

// `name` against `folder` without touching "." or "..": after a symbolic
// link to a folder, ".." leads to the parent of the link's target, as the
// system reads the name.
std::string AbsoluteName(const std::string& name, const std::string& folder) {
  return name.front() == '/' ? name : folder + "/" + name;
}

// The file that saving to `absolutePath` has to replace: symbolic links are
// followed (also chains and relative links) so that the link stays a link.
// Folders are resolved by the system, so ".." means what it means to open().
std::string ResolveTarget(const std::string& absolutePath, const std::string& reportedPath) {
  std::string path = absolutePath;
  for (int hop = 0;; ++hop) {
    const TSplitPath split = SplitAtLastSlash(path);
    // A trailing slash names a folder: the system says why there is none, or
    // it is one and cannot be replaced by a file.
    const std::string folder = RealFolder(split.Folder + (split.Name.empty() ? "/" : ""), reportedPath);
    if (split.Name.empty()) throw EFCreateError(reportedPath, SystemErrorText(EISDIR));
    path = (folder == "/" ? "" : folder) + "/" + split.Name;

    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      throw EFCreateError(reportedPath, SystemErrorText(errno));
    }
    if (!S_ISLNK(info.st_mode)) return path;
    if (hop == MaxLinkHops) throw EFCreateError(reportedPath, SystemErrorText(ELOOP));
    path = AbsoluteName(ReadLink(path, reportedPath), folder);
  }
}

void CheckReplaceable(const std::string& targetPath, const std::string& reportedPath) {
  struct stat info {};
  if (stat(targetPath.c_str(), &info) != 0) return;  // a new file
  if (S_ISDIR(info.st_mode)) throw EFCreateError(reportedPath, SystemErrorText(EISDIR));
  if (!S_ISREG(info.st_mode)) throw EFCreateError(reportedPath, NotRegularFileText);
  if (access(targetPath.c_str(), W_OK) != 0) throw EFCreateError(reportedPath, SystemErrorText(errno));
}

constexpr std::size_t SuffixLength = 8;
// Readable and writable by its owner only; a stale one is known by it too.
constexpr mode_t TemporaryMode = 0600;
constexpr char SuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string RandomSuffix() {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof SuffixLetters - 2);
  std::string suffix;
  for (std::size_t i = 0; i < SuffixLength; ++i) suffix += SuffixLetters[pick(random)];
  return suffix;
}

// Between the target's name and the random letters: what no backup or copy
// that a user names is called, so that a file the user made (under umask
// 077 a copy has every other mark of a temporary) is never taken for one.
constexpr char TemporaryMarker[] = ".being-saved.";

// A save's temporary is named ".NAME.being-saved.XXXXXXXX" beside the
// target: a dot, the target's name (at most MaxNamePartInTemporary bytes of
// it), the marker and eight letters or digits.
std::string TemporaryStem(const std::string& targetName) {
  // Built piece by piece: "." + a string trips a false -Wrestrict of g++ 12
  // in Release builds, which the package is.
  std::string stem(1, '.');
  stem.append(targetName, 0, MaxNamePartInTemporary);
  stem += TemporaryMarker;
  return stem;
}

bool IsTemporaryName(const std::string& entry, const std::string& stem) {
  if (entry.size() != stem.size() + SuffixLength || entry.compare(0, stem.size(), stem) != 0) return false;
  return entry.find_first_not_of(SuffixLetters, stem.size()) == std::string::npos;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return (folder == "/" ? "" : folder) + "/" + name;
}

// What the system gives a new file: 0666 less the umask. Read without
// changing the umask, which other threads may rely on meanwhile.
mode_t NewFileMode() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  unsigned mask = 0;
  bool found = false;
  if (status != nullptr) {
    char line[256];
    while (!found && std::fgets(line, sizeof line, status) != nullptr) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
  }
  if (!found) {
    mask = umask(022);
    umask(static_cast<mode_t>(mask));
  }
  return 0666 & ~static_cast<mode_t>(mask);
}

// Owns a new temporary until the stream takes it: a failure on the way
// closes both handles and removes the file.
struct TTemporaryFile {
  int Handle = -1;
  int LockHandle = -1;  // holds the lock after Handle is closed, until the rename
  std::string Path;

  TTemporaryFile(int handle, int lockHandle, std::string path)
      : Handle(handle), LockHandle(lockHandle), Path(std::move(path)) {}
  ~TTemporaryFile() {
    if (Path.empty()) return;
    if (Handle >= 0) close(Handle);
    close(LockHandle);
    unlink(Path.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
};

// Locked for the temporary's whole life, so that another save can tell it
// from one left by a process that was killed. A file system without locks
// gets an unlocked temporary, which no save then takes for stale.
bool LockForLife(int handle) {
  if (flock(handle, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  // Another save may have found it unlocked in the instant after its
  // creation, and removed it.
  struct stat info {};
  return fstat(handle, &info) == 0 && info.st_nlink > 0;
}

// Readable and writable by the owner only while it is written: the target's
// own bits, or a new file's usual ones, are applied just before the rename.
// (In a folder with a default ACL the named entries it passes on are masked
// by those bits, as chmod masks them.)
TTemporaryFile CreateTemporaryBeside(const std::string& targetPath, const std::string& reportedPath) {
  const TSplitPath split = SplitAtLastSlash(targetPath);
  const std::string stem = InFolder(split.Folder, TemporaryStem(split.Name));
  for (;;) {
    std::string path = stem + RandomSuffix();
    const int handle = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, TemporaryMode);
    if (handle < 0) {
      if (errno == EEXIST) continue;
      throw EFCreateError(reportedPath, SystemErrorText(errno));
    }
    if (!LockForLife(handle)) {
      close(handle);
      continue;
    }
    const int lockHandle = fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (lockHandle < 0) {
      const int error = errno;
      close(handle);
      unlink(path.c_str());
      throw EFCreateError(reportedPath, SystemErrorText(error));
    }
    return TTemporaryFile(handle, lockHandle, std::move(path));
  }
}

// A file left by a save of this process's user rather than one of theirs
// that merely has such a name (a dated copy, a note): a regular file of the
// same owner, with exactly the bits the save creates it with, empty or
// starting as every file written through the stream does.
bool LooksLikeOurTemporary(int handle, const struct stat& info, std::string_view contentStart) {
  if (!S_ISREG(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 07777) != TemporaryMode) return false;
  if (info.st_size == 0) return true;
  if (info.st_size < static_cast<off_t>(contentStart.size())) return false;
  std::string start(contentStart.size(), '\0');
  return pread(handle, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size()) && start == contentStart;
}

// Removes the temporaries of earlier saves to the same target whose lock is
// free: their process ended without removing them (killed, or the machine
// lost power). Files that cannot be opened or locked, or do not look like
// one of our temporaries, are left alone.
void RemoveStaleTemporaries(const std::string& targetPath, const std::string& ownTemporary,
                            std::string_view contentStart) {
  const TSplitPath split = SplitAtLastSlash(targetPath);
  const std::string stem = TemporaryStem(split.Name);
  // Owned, as the handle below: running out of memory midway closes them.
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(split.Folder.c_str()), closedir);
  if (folder == nullptr) return;
  const std::string own = SplitAtLastSlash(ownTemporary).Name;
  while (const dirent* entry = readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (name == own || !IsTemporaryName(name, stem)) continue;
    const int folderHandle = dirfd(folder.get());
    const int handle = openat(folderHandle, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) continue;
    const std::unique_ptr<const int, void (*)(const int*)> closed(&handle, [](const int* opened) { close(*opened); });
    struct stat opened {}, named {};
    if (fstat(handle, &opened) == 0 && LooksLikeOurTemporary(handle, opened, contentStart) &&
        flock(handle, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folderHandle, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
      unlinkat(folderHandle, name.c_str(), 0);
    }
  }
}

// The target's folder, opened before the rename so that a folder that
// cannot be opened (write and search rights but no read right) fails the
// save while the old file is still in place.
class TFolderHandle {
public:
  TFolderHandle(const std::string& folder, const std::string& reportedPath)
      : Handle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (Handle < 0) throw EFCreateError(reportedPath, SystemErrorText(errno));
  }
  ~TFolderHandle() { close(Handle); }
  TFolderHandle(const TFolderHandle&) = delete;
  TFolderHandle& operator=(const TFolderHandle&) = delete;

  // Some file systems cannot sync a folder (EINVAL) or are read-only
  // (EROFS) for this purpose; the rename then is as durable as they allow.
  void Sync() const {
    if (fsync(Handle) != 0 && errno != EINVAL && errno != EROFS) throw EWriteError();
  }

private:
  int Handle;
};

// The file that saving to `targetFileName` replaces, once it is known to be
// replaceable; the name's lexical form is only for messages, the file
// replaced is the one that open() would find under the name as given.
std::string ReplaceableTarget(const std::string& targetFileName, const std::string& reportedPath) {
  if (reportedPath.empty()) throw EFCreateError(reportedPath, SystemErrorText(ENOENT));
  std::string targetPath = ResolveTarget(AbsoluteName(targetFileName, GetCurrentDir()), reportedPath);
  CheckReplaceable(targetPath, reportedPath);
  return targetPath;
}

}  // namespace

void CheckReplaceableTarget(const std::string& targetFileName) {
  const std::string reportedPath = ExpandFileName(targetFileName);
  const std::string folder = SplitAtLastSlash(ReplaceableTarget(targetFileName, reportedPath)).Folder;
  // An unnamed file is what the temporary would be, asked of the folder's
  // own file system, and leaves nothing behind.
  const int handle = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, TemporaryMode);
  if (handle >= 0) {
    close(handle);
    return;
  }
  // File systems without unnamed files say so with one of these.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw EFCreateError(reportedPath, SystemErrorText(errno));
  if (access(folder.c_str(), W_OK | X_OK) != 0) throw EFCreateError(reportedPath, SystemErrorText(errno));
}

TReplacingFileStream::TReplacingFileStream(const std::string& targetFileName, std::string_view contentStart)
    : ReportedPath(ExpandFileName(targetFileName)) {
  TargetPath = ReplaceableTarget(targetFileName, ReportedPath);
  ModeOfNewFile = NewFileMode();
  TTemporaryFile file(CreateTemporaryBeside(TargetPath, ReportedPath));
  RemoveStaleTemporaries(TargetPath, file.Path, contentStart);
  Temporary = std::make_unique<TFileStream>(file.Handle);
  file.Handle = -1;
  LockHandle = file.LockHandle;
  TemporaryPath = std::move(file.Path);
  file.Path.clear();
}

TReplacingFileStream::~TReplacingFileStream() {
  if (!Committed) {
    Temporary.reset();
    unlink(TemporaryPath.c_str());
  }
  ReleaseLock();
}

void TReplacingFileStream::ReleaseLock() {
  if (LockHandle < 0) return;
  close(LockHandle);
  LockHandle = -1;
}

std::size_t TReplacingFileStream::Read(void* buffer, std::size_t count) { return Temporary->Read(buffer, count); }
void TReplacingFileStream::Write(const void* buffer, std::size_t count) { Temporary->Write(buffer, count); }
std::int64_t TReplacingFileStream::Position() const { return Temporary->Position(); }
void TReplacingFileStream::SetPosition(std::int64_t position) { Temporary->SetPosition(position); }
std::int64_t TReplacingFileStream::Size() const { return Temporary->Size(); }
void TReplacingFileStream::CopyFrom(TStream& source, std::int64_t count) { Temporary->CopyFrom(source, count); }
void TReplacingFileStream::SetSize(std::int64_t size) { Temporary->SetSize(size); }

void TReplacingFileStream::SyncToDisk() { Temporary->FlushToDisk(); }

void TReplacingFileStream::Commit() {
  if (Committed) return;
  const TFolderHandle folder(SplitAtLastSlash(TargetPath).Folder, ReportedPath);
  // Again after an earlier SyncToDisk(): little is left to write then, and
  // nothing written since can be missed.
  SyncToDisk();

  struct stat existing {};
  mode_t mode = ModeOfNewFile;
  if (stat(TargetPath.c_str(), &existing) == 0) {
    if (fchown(Temporary->Handle(), existing.st_uid, existing.st_gid) != 0) {
      // Only the owner's privileges allow this; the file then becomes the
      // saver's own, as any new file would.
    }
    mode = existing.st_mode & 07777;
  }
  if (fchmod(Temporary->Handle(), mode) != 0) throw EWriteError();
  Temporary->Close();

  if (rename(TemporaryPath.c_str(), TargetPath.c_str()) != 0) {
    throw EFCreateError(ReportedPath, SystemErrorText(errno));
  }
  Committed = true;
  ReleaseLock();
  folder.Sync();
}

}  // namespace rt
