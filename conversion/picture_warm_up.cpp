#include "conversion/picture_warm_up.h"

#include <sys/stat.h>

#include <new>
#include <utility>

#include "conversion/picture_file.h"
#include "conversion/picture_resolution.h"
#include "runtime/helper_thread.h"

namespace conversion {

TPictureWarmUp::TPictureWarmUp(const cat::TMovieList& list, int first, std::string folder, const TCodePage& codePage)
    : List(list), Folder(std::move(folder)), CodePage(codePage), Next(first) {
  for (int started = 0; started < ThreadCount; ++started) {
    // Fewer threads, or none: the run finds every picture all the same.
    if (!rt::StartHelperThread(Threads, ThreadName, [this] { LookUpPictures(); })) break;
  }
}

TPictureWarmUp::~TPictureWarmUp() {
  Stopping = true;
  for (std::thread& thread : Threads) thread.join();
}

void TPictureWarmUp::LookUpPictures() {
  try {
    for (int index = Next++; index < List.Count() && !Stopping; index = Next++) {
      const cat::TMovie& movie = *List.Items(index);
      if (!IsLinked(movie)) continue;
      struct stat info {};
      // What it finds is the run's to find again.
      (void)stat(ResolvePicturePath(movie.Picture(), Folder, CodePage).c_str(), &info);
    }
  } catch (const std::bad_alloc&) {
    // Short of memory for a path: the run's own lookups go on without.
  }
}

}  // namespace conversion
