#include "conversion/picture_read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <utility>

#include "runtime/helper_thread.h"

namespace conversion {

TPictureReadAhead::TPictureReadAhead(std::vector<std::string> paths) : Paths(std::move(paths)) {}

TPictureReadAhead::~TPictureReadAhead() {
  {
    const std::lock_guard<std::mutex> lock(Shared);
    Stopping = true;
    for (TOpenedAhead& file : Ahead) file.NoLongerWanted = true;
  }
  WorkArrived.notify_all();
  for (std::thread& reader : Readers) reader.join();
}

void TPictureReadAhead::Fill() {
  NextAhead = std::max(NextAhead, Next);
  int opened = 0;
  while (NextAhead < Paths.size() && Ahead.size() < MaxFilesAhead && BytesAhead < MaxBytesAhead) {
    const std::size_t index = NextAhead++;
    // Opened as TPictureFile opens: never waiting on a FIFO or a device.
    rt::TOwnedHandle handle(open(Paths[index].c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // Its turn opens it again and reports why. Out of descriptors, reading
    // ahead ends for the run, so that those the window holds are all it
    // ever takes from the turns and the save.
    if (!handle.Valid()) {
      if (errno != EMFILE && errno != ENFILE) continue;
      NextAhead = Paths.size();
      break;
    }
    struct stat info {};
    if (fstat(handle.Get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const std::int64_t asked = std::min<std::int64_t>(info.st_size, MaxBytesAhead - BytesAhead);
    {
      const std::lock_guard<std::mutex> lock(Shared);
      Ahead.emplace_back(index, std::move(handle), info.st_dev, info.st_ino, asked);
    }
    BytesAhead += asked;
    ++opened;
  }
  // Only readers that sleep, one a picture: a reader that is busy finds the
  // next picture by itself, and waking threads costs more than small reads.
  int idle = 0;
  {
    const std::lock_guard<std::mutex> lock(Shared);
    idle = IdleReaders;
  }
  for (int i = 0; i < std::min(opened, idle); ++i) WorkArrived.notify_one();
}

void TPictureReadAhead::StartReaders() {
  while (Readers.size() < static_cast<std::size_t>(ReaderThreads)) {
    // Fewer readers, or none: the pictures are still read at their turns.
    if (!rt::StartHelperThread(Readers, ReaderThreadName, [this] { ReadPictures(); })) break;
  }
}

TPictureReadAhead::TOpenedAhead* TPictureReadAhead::NextToRead() {
  for (TOpenedAhead& file : Ahead) {
    if (file.State == TReadState::Waiting) return &file;
  }
  return nullptr;
}

void TPictureReadAhead::ReadPictures() {
  std::unique_ptr<std::uint8_t[]> piece(new (std::nothrow) std::uint8_t[ReadPieceSize]);
  if (!piece) return;
  std::unique_lock<std::mutex> lock(Shared);
  while (true) {
    TOpenedAhead* file = nullptr;
    ++IdleReaders;
    WorkArrived.wait(lock, [&] { return Stopping || (file = NextToRead()) != nullptr; });
    --IdleReaders;
    if (Stopping) return;
    file->State = TReadState::BeingRead;
    lock.unlock();
    // Only to bring the bytes into the page cache: a failure here is met
    // again, and reported, at the picture's turn.
    for (std::int64_t at = 0; at < file->Asked && !file->NoLongerWanted;) {
      const auto count = static_cast<std::size_t>(std::min<std::int64_t>(file->Asked - at, ReadPieceSize));
      const ssize_t got = pread(file->Handle.Get(), piece.get(), count, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      at += got;
    }
    lock.lock();
    file->State = TReadState::Done;
    if (TurnWaiting) PictureDone.notify_one();
  }
}

TPictureReadAhead::THandedOver TPictureReadAhead::TakeFront() {
  TOpenedAhead& file = Ahead.front();
  file.NoLongerWanted = true;
  std::unique_lock<std::mutex> lock(Shared);
  TurnWaiting = true;
  PictureDone.wait(lock, [&] { return file.State != TReadState::BeingRead; });
  TurnWaiting = false;
  THandedOver taken{std::move(file.Handle), file.Device, file.Inode};
  BytesAhead -= file.Asked;
  Ahead.pop_front();
  return taken;
}

void TPictureReadAhead::PictureRead(bool waitedForDisk) {
  WaitsInARow = waitedForDisk ? WaitsInARow + 1 : 0;
  if (WaitsInARow < WaitsBeforeReadingAhead) return;
  if (!Reading) StartReaders();
  Reading = true;
  Fill();
}

TPictureFile TPictureReadAhead::Open(const std::string& path) {
  THandedOver opened;
  if (Next < Paths.size() && Paths[Next] == path) {
    if (!Ahead.empty() && Ahead.front().Index == Next) opened = TakeFront();
    ++Next;
  }
  if (Reading) Fill();
  if (opened.Handle.Valid()) {
    // The file may have been replaced, removed or cut since it was opened
    // ahead: its turn reads what the path names now, as without read-ahead.
    struct stat now {};
    if (stat(path.c_str(), &now) == 0 && now.st_dev == opened.Device && now.st_ino == opened.Inode) {
      return TPictureFile(opened.Handle.Release(), now.st_size);
    }
  }
  return TPictureFile(path);
}

}  // namespace conversion
