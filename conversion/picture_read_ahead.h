#pragma once
// Pictures asked of the disk before their turn. Once pictures of the run
// turn out not to be in the page cache, the next ones on the list are
// opened and the kernel is asked to read them (POSIX_FADV_WILLNEED), so that
// while one picture is copied many requests are in flight instead of one
// file at a time; their turn then reads them through the handles opened
// ahead. Pictures found in the cache cost no extra call.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "conversion/picture_file.h"

namespace conversion {

class TPictureReadAhead {
public:
  // The window ahead of the picture being read: so many files, and so many
  // bytes asked of the disk, at most.
  static constexpr std::size_t MaxFilesAhead = 64;
  static constexpr std::int64_t MaxBytesAhead = std::int64_t{64} << 20;

  // `paths`: the pictures the run will open, in the order it opens them.
  explicit TPictureReadAhead(std::vector<std::string> paths);
  ~TPictureReadAhead();
  TPictureReadAhead(const TPictureReadAhead&) = delete;
  TPictureReadAhead& operator=(const TPictureReadAhead&) = delete;

  // The picture at `path`, opened as TPictureFile opens it, failures and
  // messages included. The next picture of the list, if it was opened ahead
  // and `path` still names that file, comes through the handle opened then,
  // with the size it has now; anything else is opened anew.
  TPictureFile Open(const std::string& path);
  // Tells how the picture opened last was read. Once a few pictures in a row
  // had to wait for the disk, the pictures after them are read ahead for
  // the rest of the run: a single wait may be the kernel's own, on a file
  // in memory.
  void PictureRead(bool waitedForDisk);

  static constexpr int WaitsBeforeReadingAhead = 4;

private:
  struct TOpenedAhead {
    std::size_t Index;
    int Handle;
    dev_t Device;
    ino_t Inode;
    std::int64_t Asked;  // bytes asked of the disk
  };

  void Fill();

  std::vector<std::string> Paths;
  std::size_t Next = 0;       // index of the picture whose turn comes next
  std::size_t NextAhead = 0;  // index of the next picture to open ahead
  int WaitsInARow = 0;
  bool Reading = false;
  std::deque<TOpenedAhead> Ahead;
  std::int64_t BytesAhead = 0;
};

}  // namespace conversion
