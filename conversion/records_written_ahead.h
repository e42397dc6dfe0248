#pragma once
// The records of a conversion's first movies written while the load still
// reads the rest, so that the load and the save, which take about as long,
// do not add up: the load tells each movie it has made final, and a thread
// of its own hands their records to the save in the list's order, up to the
// first movie with a linked picture, whose record waits for its picture
// and is the walk's to write with every later one.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "catalog/final_movies.h"
#include "conversion/streamed_save.h"

namespace conversion {

class TRecordsWrittenAhead : public cat::IFinalMovies {
public:
  // The name of the thread that writes them, as the system lists it.
  static constexpr const char* ThreadName = "records-ahead";
  // Movies handed to the thread at once: each hand-over costs a lock and a
  // wake-up, and a thread that gets them late writes them late.
  static constexpr std::size_t MoviesPerHandOver = 256;

  // `startSave` makes the save, which writes the header, once the load has
  // read it, on the loading thread; null for none, and then no records.
  explicit TRecordsWrittenAhead(std::function<TStreamedSave*(const cat::TMovieList& list)> startSave);
  // Ends the thread after the records it is writing, without the others.
  ~TRecordsWrittenAhead() override;
  TRecordsWrittenAhead(const TRecordsWrittenAhead&) = delete;
  TRecordsWrittenAhead& operator=(const TRecordsWrittenAhead&) = delete;

  void HeaderRead(const cat::TMovieList& list) override;
  void MovieFinal(const cat::TMovie& movie) override;

  // Once the load has ended: waits until every record handed over is
  // written and gives how many there are, those of the list's first movies.
  // Without a thread (the system refused one, or no save was started) none.
  int Finish();

private:
  void HandOver(bool last);
  void WriteRecords();

  std::function<TStreamedSave*(const cat::TMovieList& list)> StartSave;
  TStreamedSave* Save = nullptr;
  // The loading thread's: whether it still takes movies, and those not
  // handed over yet.
  bool Taking = false;
  std::vector<const cat::TMovie*> Filling;

  std::mutex Shared;
  std::condition_variable Changed;
  std::vector<const cat::TMovie*> Pending;  // handed over, not yet taken
  bool Ended = false;                       // nothing more comes
  std::thread Writer;
  // The writing thread's until it is joined.
  int Written = 0;
};

}  // namespace conversion
