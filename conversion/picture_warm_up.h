#pragma once
// The files of a catalog's linked pictures looked up by a few threads at
// once before the run finds them one by one. From a cold cache each lookup
// waits on the disk for the file's metadata, in turn; done ahead, several
// such waits overlap, and the run's own lookups, which alone decide what is
// found, then read the metadata from memory. Nothing the threads see is
// kept or reported.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "catalog/movie_list.h"
#include "conversion/code_page.h"

namespace conversion {

class TPictureWarmUp {
public:
  static constexpr int ThreadCount = 8;
  // Started once the run has met so many linked pictures, and only when
  // finding them took so long that they cannot all have been in memory:
  // with fewer pictures the lookups are short however cold, and in memory
  // the threads would only take turns with the run's own lookups.
  static constexpr std::size_t FewestPictures = 256;
  static constexpr std::chrono::milliseconds ColdLookups{10};
  // As the system lists the threads (15 bytes at most).
  static constexpr const char* ThreadName = "picture-warm-up";

  // Starts looking up the linked pictures of `list` from movie `first` on,
  // as written, beside `folder`. The list must not change while the
  // warm-up lasts.
  TPictureWarmUp(const cat::TMovieList& list, int first, std::string folder, const TCodePage& codePage);
  // Stops the threads (each after the lookup it is in) and waits for them.
  ~TPictureWarmUp();
  TPictureWarmUp(const TPictureWarmUp&) = delete;
  TPictureWarmUp& operator=(const TPictureWarmUp&) = delete;

private:
  void LookUpPictures();

  const cat::TMovieList& List;
  const std::string Folder;
  const TCodePage& CodePage;
  std::atomic<int> Next;
  std::atomic<bool> Stopping{false};
  std::vector<std::thread> Threads;
};

}  // namespace conversion
