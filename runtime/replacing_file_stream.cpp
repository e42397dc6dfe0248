#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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
  char* resolved = realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) throw EFCreateError(reportedPath, SystemErrorText(errno));
  std::string result = resolved;
  std::free(resolved);
  return result;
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

std::string RandomSuffix() {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += Letters[pick(random)];
  return suffix;
}

struct TTemporaryFile {
  int Handle = -1;
  std::string Path;
};

// Created with mode 0666 so that the umask and the folder's default ACL
// apply as for any new file; an existing target's bits are copied at commit.
TTemporaryFile CreateTemporaryBeside(const std::string& targetPath, const std::string& reportedPath) {
  const TSplitPath split = SplitAtLastSlash(targetPath);
  const std::string stem = (split.Folder == "/" ? "" : split.Folder) + "/." +
                           split.Name.substr(0, MaxNamePartInTemporary) + ".";
  for (;;) {
    const std::string path = stem + RandomSuffix();
    const int handle = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle >= 0) return {handle, path};
    if (errno != EEXIST) throw EFCreateError(reportedPath, SystemErrorText(errno));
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

}  // namespace

TReplacingFileStream::TReplacingFileStream(const std::string& targetFileName)
    : ReportedPath(ExpandFileName(targetFileName)) {
  if (ReportedPath.empty()) throw EFCreateError(ReportedPath, SystemErrorText(ENOENT));
  // The lexical form is only for messages; the file replaced is the one
  // that open() would find under the name as given.
  TargetPath = ResolveTarget(AbsoluteName(targetFileName, GetCurrentDir()), ReportedPath);
  CheckReplaceable(TargetPath, ReportedPath);
  const TTemporaryFile file = CreateTemporaryBeside(TargetPath, ReportedPath);
  TemporaryPath = file.Path;
  Temporary = std::make_unique<TFileStream>(file.Handle);
}

TReplacingFileStream::~TReplacingFileStream() {
  if (Committed) return;
  Temporary.reset();
  unlink(TemporaryPath.c_str());
}

std::size_t TReplacingFileStream::Read(void* buffer, std::size_t count) { return Temporary->Read(buffer, count); }
void TReplacingFileStream::Write(const void* buffer, std::size_t count) { Temporary->Write(buffer, count); }
std::int64_t TReplacingFileStream::Position() const { return Temporary->Position(); }
void TReplacingFileStream::SetPosition(std::int64_t position) { Temporary->SetPosition(position); }
std::int64_t TReplacingFileStream::Size() const { return Temporary->Size(); }
void TReplacingFileStream::CopyFrom(TStream& source, std::int64_t count) { Temporary->CopyFrom(source, count); }
void TReplacingFileStream::SetSize(std::int64_t size) { Temporary->SetSize(size); }

void TReplacingFileStream::Commit() {
  if (Committed) return;
  const TFolderHandle folder(SplitAtLastSlash(TargetPath).Folder, ReportedPath);
  Temporary->FlushToDisk();

  struct stat existing {};
  if (stat(TargetPath.c_str(), &existing) == 0) {
    if (fchown(Temporary->Handle(), existing.st_uid, existing.st_gid) != 0) {
      // Only the owner's privileges allow this; the file then becomes the
      // saver's own, as any new file would.
    }
    if (fchmod(Temporary->Handle(), existing.st_mode & 07777) != 0) throw EWriteError();
  }
  Temporary->Close();

  if (rename(TemporaryPath.c_str(), TargetPath.c_str()) != 0) {
    throw EFCreateError(ReportedPath, SystemErrorText(errno));
  }
  Committed = true;
  folder.Sync();
}

}  // namespace rt
