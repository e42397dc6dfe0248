#pragma once
// Pictures read from the disk before their turn. Once pictures of the run
// turn out not to be in the page cache, the next ones on the list are
// opened, and a small pool of reader threads reads them into the page
// cache, so that while one picture is copied several reads wait on the disk
// at once; their turn then reads them from memory through the handles
// opened ahead. The readers only warm the cache: every byte that reaches
// the target is read at its picture's turn, in catalog order and in the
// save's bounded pieces, so failures and messages are those of a run
// without reading ahead. Pictures found in the cache start no thread.

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "conversion/picture_file.h"
#include "runtime/owned_handle.h"

namespace conversion {

class TPictureReadAhead {
public:
  // The window ahead of the picture being read: so many files, and so many
  // bytes asked of the disk, at most. The bytes sit in the page cache, not
  // in this process, and stay few enough to still be there at their turn.
  static constexpr std::size_t MaxFilesAhead = 64;
  static constexpr std::int64_t MaxBytesAhead = std::int64_t{64} << 20;
  // Reads waiting on the disk at once, one a thread.
  static constexpr int ReaderThreads = 8;
  // Each reader's buffer, dropped once read: 8 x 128 KiB = 1 MiB is all the
  // memory reading ahead takes, however large the pictures.
  static constexpr std::size_t ReadPieceSize = std::size_t{128} << 10;
  // As the system lists the readers (15 bytes at most).
  static constexpr const char* ReaderThreadName = "picture-reader";

  // `paths`: the pictures the run will open, in the order it opens them.
  explicit TPictureReadAhead(std::vector<std::string> paths);
  // Stops the readers (each within one piece) and waits for them; what was
  // opened ahead is closed.
  ~TPictureReadAhead();
  TPictureReadAhead(const TPictureReadAhead&) = delete;
  TPictureReadAhead& operator=(const TPictureReadAhead&) = delete;

  // The picture at `path`, opened as TPictureFile opens it, failures and
  // messages included. The next picture of the list, if it was opened ahead
  // and `path` still names that file, comes through the handle opened then,
  // with the size it has now, once no reader uses the handle any more;
  // anything else is opened anew.
  TPictureFile Open(const std::string& path);
  // Tells how the picture opened last was read. Once a few pictures in a row
  // had to wait for the disk, the pictures after them are read ahead for
  // the rest of the run: a single wait may be the kernel's own, on a file
  // in memory.
  void PictureRead(bool waitedForDisk);

  static constexpr int WaitsBeforeReadingAhead = 4;

private:
  enum class TReadState { Waiting, BeingRead, Done };

  // The front of the window, handed to its turn.
  struct THandedOver {
    rt::TOwnedHandle Handle;
    dev_t Device = 0;
    ino_t Inode = 0;
  };

  struct TOpenedAhead {
    TOpenedAhead(std::size_t index, rt::TOwnedHandle handle, dev_t device, ino_t inode, std::int64_t asked)
        : Index(index), Handle(std::move(handle)), Device(device), Inode(inode), Asked(asked) {}
    std::size_t Index;
    rt::TOwnedHandle Handle;
    dev_t Device;
    ino_t Inode;
    std::int64_t Asked;  // bytes asked of the disk
    TReadState State = TReadState::Waiting;
    // Its turn has come, or the run ends: a reader stops after its piece.
    std::atomic<bool> NoLongerWanted{false};
  };

  void Fill();
  void StartReaders();
  void ReadPictures();
  TOpenedAhead* NextToRead();
  // Once no reader holds it any more.
  THandedOver TakeFront();

  std::vector<std::string> Paths;
  std::size_t Next = 0;       // index of the picture whose turn comes next
  std::size_t NextAhead = 0;  // index of the next picture to open ahead
  int WaitsInARow = 0;
  bool Reading = false;
  std::int64_t BytesAhead = 0;

  // Ahead, its entries' State and the flags and count below are shared
  // with the readers.
  // Entries never move: a deque keeps its elements in place as it grows
  // and shrinks at its ends, and the front is taken only once no reader
  // holds it.
  std::mutex Shared;
  std::condition_variable WorkArrived;
  std::condition_variable PictureDone;
  std::deque<TOpenedAhead> Ahead;
  bool Stopping = false;
  bool TurnWaiting = false;  // for the front, in TakeFront
  int IdleReaders = 0;
  std::vector<std::thread> Readers;
};

}  // namespace conversion
