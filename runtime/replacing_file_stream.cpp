#include "runtime/replacing_file_stream.h"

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
#include "runtime/file_attributes.h"
#include "runtime/file_stream.h"
#include "runtime/filenames.h"
#include "runtime/owned_handle.h"
#include "runtime/save_target.h"

namespace rt {

namespace {

// Keeps the temporary's name within NAME_MAX whatever the target's length.
constexpr std::size_t MaxNamePartInTemporary = 200;
// The temporary is put on disk before it replaces the target: handing it to
// the disk in steps as it is written lets that work overlap the writing.
constexpr std::size_t TemporaryWriteBackStep = std::size_t{8} * 1024 * 1024;

// `name` against `folder` without touching "." or "..": after a symbolic
// link to a folder, ".." leads to the parent of the link's target, as the
// system reads the name.
std::string AbsoluteName(const std::string& name, const std::string& folder) {
  return name.front() == '/' ? name : folder + "/" + name;
}

constexpr std::size_t SuffixLength = 8;
// Readable and writable by its owner only while it is written.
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

// What the system gives a new file: 0666 less the umask. Read without
// changing the umask, which other threads may rely on meanwhile.
mode_t NewFileMode() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  unsigned mask = 0;
  bool found = false;
  if (status != nullptr) {
    char line[256];
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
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
  int Folder;
  int Handle = -1;
  int LockHandle = -1;  // holds the lock after Handle is closed, until the rename
  std::string Name;     // in Folder

  TTemporaryFile(int folder, int handle, int lockHandle, std::string name)
      : Folder(folder), Handle(handle), LockHandle(lockHandle), Name(std::move(name)) {}
  ~TTemporaryFile() {
    if (Name.empty()) return;
    if (Handle >= 0) close(Handle);
    close(LockHandle);
    unlinkat(Folder, Name.c_str(), 0);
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

// Readable and writable by the owner only while it is written (in a folder
// with a default ACL too, whose entries the mode 0600 masks): the target's
// own bits and ACL, or what a new file gets there, are applied just before
// the rename.
TTemporaryFile CreateTemporaryBeside(int folder, const std::string& targetName, const std::string& reportedPath) {
  const std::string stem = TemporaryStem(targetName);
  for (;;) {
    std::string name = stem + RandomSuffix();
    const int handle = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, TemporaryMode);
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
      unlinkat(folder, name.c_str(), 0);
      throw EFCreateError(reportedPath, SystemErrorText(error));
    }
    return TTemporaryFile(folder, handle, lockHandle, std::move(name));
  }
}

// A file left by a save of this process's user rather than one of theirs
// that merely has such a name (a note): a regular file of the same owner,
// empty or starting as every file written through the stream does. Its
// bits do not tell: a save killed just before its rename has given it the
// target's already.
bool LooksLikeOurTemporary(int handle, const struct stat& info, std::string_view contentStart) {
  if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) return false;
  if (info.st_size == 0) return true;
  if (info.st_size < static_cast<off_t>(contentStart.size())) return false;
  std::string start(contentStart.size(), '\0');
  return pread(handle, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size()) && start == contentStart;
}

// Removes the temporaries of earlier saves to the same target whose lock is
// free: their process ended without removing them (killed, or the machine
// lost power). Files that cannot be opened or locked, or do not look like
// one of our temporaries, are left alone.
void RemoveStaleTemporaries(int targetFolder, const std::string& targetName, const std::string& own,
                            std::string_view contentStart) {
  const std::string stem = TemporaryStem(targetName);
  // A handle of its own, so that the listing starts at the beginning; owned,
  // as the handle below: running out of memory midway closes them.
  const int listed = openat(targetFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(fdopendir(listed), closedir);
  if (folder == nullptr) {
    close(listed);
    return;
  }
  while (const dirent* entry = readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (name == own || !IsTemporaryName(name, stem)) continue;
    const int folderHandle = dirfd(folder.get());
    const int handle = openat(folderHandle, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) continue;
    const std::unique_ptr<const int, void (*)(const int*)> closed(&handle, [](const int* opened) { close(*opened); });
    struct stat opened {
    }, named{};
    if (fstat(handle, &opened) == 0 && LooksLikeOurTemporary(handle, opened, contentStart) &&
        flock(handle, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folderHandle, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
      unlinkat(folderHandle, name.c_str(), 0);
    }
  }
}

// `name` in the folder open as `folder`, as an absolute name for messages.
std::string InFolder(int folder, const std::string& name) {
  char path[PATH_MAX];
  const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), path, sizeof path - 1);
  if (length <= 0) return name;
  const std::string folderPath(path, static_cast<std::size_t>(length));
  return (folderPath == "/" ? "" : folderPath) + "/" + name;
}

// The target's state as a save sees it: absent, or a regular file known
// by device and inode.
struct TTargetState {
  bool Exists = false;
  struct stat Info {};
  bool SameAs(const TTargetState& other) const {
    return Exists == other.Exists &&
           (!Exists || (Info.st_dev == other.Info.st_dev && Info.st_ino == other.Info.st_ino));
  }
};

// What is at the target's name, without following a link that took its
// place; anything but a regular file cannot be replaced.
TTargetState StateOfTarget(int folder, const std::string& name, const std::string& reportedPath) {
  TTargetState state;
  if (fstatat(folder, name.c_str(), &state.Info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return state;
    throw EFCreateError(reportedPath, SystemErrorText(errno));
  }
  state.Exists = true;
  if (S_ISDIR(state.Info.st_mode)) throw EFCreateError(reportedPath, SystemErrorText(EISDIR));
  if (!S_ISREG(state.Info.st_mode)) throw EFCreateError(reportedPath, Translated(NotRegularFileText));
  return state;
}

// The old file opened to read its ACL and attributes, and its state as seen
// through that handle; without read rights (or should it be no regular
// file any more) its state by name, and no handle.
TTargetState OpenTarget(int folder, const std::string& name, TOwnedHandle& handle, const std::string& reportedPath) {
  handle = TOwnedHandle(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  TTargetState state;
  if (handle.Valid() && fstat(handle.Get(), &state.Info) == 0 && S_ISREG(state.Info.st_mode)) {
    state.Exists = true;
    return state;
  }
  handle = TOwnedHandle();
  return StateOfTarget(folder, name, reportedPath);
}

}  // namespace

namespace {

// The file that saving to `targetFileName` replaces, once it is known to be
// replaceable. The lexical form is only for messages; the file replaced is
// the one that open() would find under the name as given.
TSaveTarget ReplaceableTarget(const std::string& targetFileName, const std::string& reportedPath) {
  if (reportedPath.empty()) throw EFCreateError(reportedPath, SystemErrorText(ENOENT));
  TSaveTarget target = FindSaveTarget(AbsoluteName(targetFileName, GetCurrentDir()), reportedPath);
  if (StateOfTarget(target.Folder.Get(), target.Name, reportedPath).Exists &&
      faccessat(target.Folder.Get(), target.Name.c_str(), W_OK, 0) != 0) {
    throw EFCreateError(reportedPath, SystemErrorText(errno));
  }
  return target;
}

}  // namespace

void CheckReplaceableTarget(const std::string& targetFileName) {
  const std::string reportedPath = ExpandFileName(targetFileName);
  const TSaveTarget target = ReplaceableTarget(targetFileName, reportedPath);
  // An unnamed file is what the temporary would be, asked of the folder's
  // own file system, and leaves nothing behind.
  const TOwnedHandle probe(openat(target.Folder.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, TemporaryMode));
  if (probe.Valid()) return;
  // File systems without unnamed files say so with one of these.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
    throw EFCreateError(reportedPath, SystemErrorText(errno));
  if (faccessat(target.Folder.Get(), ".", W_OK | X_OK, 0) != 0)
    throw EFCreateError(reportedPath, SystemErrorText(errno));
}

TReplacingFileStream::TReplacingFileStream(const std::string& targetFileName, std::string_view contentStart,
                                           const TBackupPolicy& backup)
    : ReportedPath(ExpandFileName(targetFileName)), Backup(backup) {
  TSaveTarget target = ReplaceableTarget(targetFileName, ReportedPath);
  ModeOfNewFile = NewFileMode();
  TTemporaryFile file(CreateTemporaryBeside(target.Folder.Get(), target.Name, ReportedPath));
  RemoveStaleTemporaries(target.Folder.Get(), target.Name, file.Name, contentStart);
  Temporary = std::make_unique<TFileStream>(file.Handle);
  Temporary->WriteBackEvery(TemporaryWriteBackStep);
  file.Handle = -1;
  LockHandle = file.LockHandle;
  TemporaryName = std::move(file.Name);
  file.Name.clear();
  TargetName = std::move(target.Name);
  FolderHandle = target.Folder.Release();
}

TReplacingFileStream::~TReplacingFileStream() {
  if (!Committed) RemoveTemporary();
  ReleaseLock();
  close(FolderHandle);
}

void TReplacingFileStream::RemoveTemporary() {
  Temporary.reset();
  unlinkat(FolderHandle, TemporaryName.c_str(), 0);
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
  // Again after an earlier SyncToDisk(): little is left to write then, and
  // nothing written since can be missed.
  SyncToDisk();
  // From here on the stream is done with, whatever happens.
  TOwnedHandle file(Temporary->ReleaseHandle());

  TOwnedHandle old;
  const TTargetState replaced = OpenTarget(FolderHandle, TargetName, old, ReportedPath);
  if (replaced.Exists) {
    TakeOverAttributes(file.Get(), replaced.Info, old.Get());
  } else {
    GiveNewFileAttributes(file.Get(), FolderHandle, ModeOfNewFile);
  }
  if (close(file.Release()) != 0) throw ESystemWriteError(errno);

  // Whoever can write the folder may have put another file, or a link, in
  // the old one's place meanwhile: the new file would carry the wrong
  // owner and bits.
  if (!StateOfTarget(FolderHandle, TargetName, ReportedPath).SameAs(replaced)) {
    throw EFCreateError(ReportedPath, Translated(TargetReplacedMeanwhileText));
  }
  const std::string backup = replaced.Exists ? BackupName(FolderHandle, TargetName, Backup) : std::string();
  if (!backup.empty()) {
    const std::string backupPath = InFolder(FolderHandle, backup);
    MakeBackup(FolderHandle, TargetName, backup, old.Get(), replaced.Info, backupPath);
    MadeBackup = backupPath;
  }
  if (renameat(FolderHandle, TemporaryName.c_str(), FolderHandle, TargetName.c_str()) != 0) {
    const int error = errno;
    // A failed save leaves no backup of a file it did not replace.
    if (!backup.empty()) unlinkat(FolderHandle, backup.c_str(), 0);
    MadeBackup.clear();
    throw EFCreateError(ReportedPath, SystemErrorText(error));
  }
  Committed = true;
  ReleaseLock();
  // Some file systems cannot sync a folder (EINVAL) or are read-only
  // (EROFS) for this purpose; the rename then is as durable as they allow.
  if (fsync(FolderHandle) != 0 && errno != EINVAL && errno != EROFS) {
    throw EUnconfirmedWrite(ReportedPath, SystemErrorText(errno));
  }
}

}  // namespace rt
