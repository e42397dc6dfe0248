#include "conversion/picture_warm_up.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <new>
#include <system_error>
#include <utility>

#include "conversion/picture_file.h"
#include "conversion/picture_resolution.h"

namespace conversion {

TPictureWarmUp::TPictureWarmUp(const cat::TMovieList& list, int first, std::string folder, const TCodePage& codePage)
    : List(list), Folder(std::move(folder)), CodePage(codePage), Next(first) {
  // The threads take no signal: an interrupt must reach the thread that
  // stops the run.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    while (Threads.size() < static_cast<std::size_t>(ThreadCount)) {
      Threads.emplace_back([this] { LookUpPictures(); });
      pthread_setname_np(Threads.back().native_handle(), ThreadName);
    }
  } catch (const std::system_error&) {
    // Fewer threads, or none: the run finds every picture all the same.
  } catch (const std::bad_alloc&) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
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
      (void)stat(ResolvePicturePath(movie.Picture, Folder, CodePage).c_str(), &info);
    }
  } catch (const std::bad_alloc&) {
    // Short of memory for a path: the run's own lookups go on without.
  }
}

}  // namespace conversion
