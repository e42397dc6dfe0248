#include "conversion/picture_read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace conversion {

TPictureReadAhead::TPictureReadAhead(std::vector<std::string> paths) : Paths(std::move(paths)) {}

TPictureReadAhead::~TPictureReadAhead() {
  for (TOpenedAhead& file : Ahead) close(file.Handle);
}

void TPictureReadAhead::Fill() {
  NextAhead = std::max(NextAhead, Next);
  while (NextAhead < Paths.size() && Ahead.size() < MaxFilesAhead && BytesAhead < MaxBytesAhead) {
    const std::size_t index = NextAhead++;
    // Opened as TPictureFile opens: never waiting on a FIFO or a device.
    const int handle = open(Paths[index].c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Its turn opens it again and reports why. Out of descriptors, reading
    // ahead ends for the run, so that those the window holds are all it
    // ever takes from the turns and the save.
    if (handle < 0) {
      if (errno != EMFILE && errno != ENFILE) continue;
      NextAhead = Paths.size();
      break;
    }
    struct stat info {};
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(handle);
      continue;
    }
    const std::int64_t asked = std::min<std::int64_t>(info.st_size, MaxBytesAhead - BytesAhead);
    posix_fadvise(handle, 0, static_cast<off_t>(asked), POSIX_FADV_WILLNEED);
    Ahead.push_back({index, handle, info.st_dev, info.st_ino, asked});
    BytesAhead += asked;
  }
}

void TPictureReadAhead::PictureRead(bool waitedForDisk) {
  WaitsInARow = waitedForDisk ? WaitsInARow + 1 : 0;
  if (WaitsInARow < WaitsBeforeReadingAhead) return;
  Reading = true;
  Fill();
}

TPictureFile TPictureReadAhead::Open(const std::string& path) {
  std::optional<TOpenedAhead> opened;
  if (Next < Paths.size() && Paths[Next] == path) {
    if (!Ahead.empty() && Ahead.front().Index == Next) {
      opened = Ahead.front();
      Ahead.pop_front();
      BytesAhead -= opened->Asked;
    }
    ++Next;
  }
  if (Reading) Fill();
  if (opened) {
    // The file may have been replaced, removed or cut since it was opened
    // ahead: its turn reads what the path names now, as without read-ahead.
    struct stat now {};
    if (stat(path.c_str(), &now) == 0 && now.st_dev == opened->Device && now.st_ino == opened->Inode) {
      return TPictureFile(opened->Handle, now.st_size);
    }
    close(opened->Handle);
  }
  return TPictureFile(path);
}

}  // namespace conversion
