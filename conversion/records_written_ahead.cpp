#include "conversion/records_written_ahead.h"

#include <new>
#include <utility>

#include "conversion/picture_resolution.h"
#include "runtime/helper_thread.h"

namespace conversion {

TRecordsWrittenAhead::TRecordsWrittenAhead(std::function<TStreamedSave*(const cat::TMovieList& list)> startSave)
    : StartSave(std::move(startSave)) {}

TRecordsWrittenAhead::~TRecordsWrittenAhead() {
  {
    const std::lock_guard<std::mutex> lock(Shared);
    Pending.clear();
    Ended = true;
  }
  Changed.notify_all();
  if (Writer.joinable()) Writer.join();
}

void TRecordsWrittenAhead::HeaderRead(const cat::TMovieList& list) {
  Save = StartSave(list);
  if (Save == nullptr) return;
  try {
    Filling.reserve(MoviesPerHandOver);
  } catch (const std::bad_alloc&) {
    // Short of memory, every record is the walk's.
    return;
  }
  Taking = rt::StartHelperThread(Writer, ThreadName, [this] { WriteRecords(); });
}

void TRecordsWrittenAhead::MovieFinal(const cat::TMovie& movie) {
  if (!Taking) return;
  // Its picture, and so its record, is the walk's to make.
  if (IsLinked(movie)) return HandOver(true);
  Filling.push_back(&movie);
  if (Filling.size() == MoviesPerHandOver) HandOver(false);
}

int TRecordsWrittenAhead::Finish() {
  if (Taking) HandOver(true);
  if (Writer.joinable()) Writer.join();
  return Written;
}

void TRecordsWrittenAhead::HandOver(bool last) {
  {
    const std::lock_guard<std::mutex> lock(Shared);
    try {
      Pending.insert(Pending.end(), Filling.begin(), Filling.end());
    } catch (const std::bad_alloc&) {
      // The movies not handed over are the walk's, as are all after them.
      last = true;
    }
    Ended = last;
  }
  Changed.notify_all();
  Filling.clear();
  Taking = !last;
}

void TRecordsWrittenAhead::WriteRecords() {
  std::vector<const cat::TMovie*> writing;
  std::unique_lock<std::mutex> lock(Shared);
  for (;;) {
    Changed.wait(lock, [&] { return !Pending.empty() || Ended; });
    if (Pending.empty()) break;
    writing.swap(Pending);
    lock.unlock();
    // A failure is the save's to keep until Commit; the rest go to it
    // all the same, as in the walk.
    for (const cat::TMovie* movie : writing) Save->Write(*movie);
    Written += static_cast<int>(writing.size());
    writing.clear();
    lock.lock();
  }
}

}  // namespace conversion
