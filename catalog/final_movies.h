#pragma once
// What a load tells, while it reads, to one that acts on the movies before
// the load has ended. Told on the loading thread.

namespace cat {

class TMovie;
class TMovieList;

class IFinalMovies {
public:
  virtual ~IFinalMovies() = default;
  // The header strings and the definitions are read and stay as they are;
  // no movie is in the list yet.
  virtual void HeaderRead(const TMovieList& list) = 0;
  // `movie` is in the list, right after the movie told before it (the first
  // told is the list's first), and the load neither changes nor drops it
  // again, nor anything its record is written from: another thread may
  // write its record while the load goes on.
  virtual void MovieFinal(const TMovie& movie) = 0;
};

}  // namespace cat
