#pragma once
// A movie just created that nothing references yet: destroyed with its
// holder unless it was handed on, without the atomic traffic of a TRef.

#include <utility>

#include "catalog/movie.h"

namespace cat {

class TUnreferencedMovie {
public:
  TUnreferencedMovie() = default;
  explicit TUnreferencedMovie(TMovie* movie) : Movie(movie) {}
  TUnreferencedMovie(TUnreferencedMovie&& other) noexcept
      : Movie(std::exchange(other.Movie, nullptr)), HandedOn(other.HandedOn) {}
  TUnreferencedMovie& operator=(TUnreferencedMovie&& other) noexcept {
    std::swap(Movie, other.Movie);
    std::swap(HandedOn, other.HandedOn);
    return *this;
  }
  TUnreferencedMovie(const TUnreferencedMovie&) = delete;
  TUnreferencedMovie& operator=(const TUnreferencedMovie&) = delete;
  ~TUnreferencedMovie() {
    if (Movie != nullptr && !HandedOn) Movie->Destroy();
  }

  TMovie* get() const { return Movie; }
  TMovie* operator->() const { return Movie; }
  TMovie& operator*() const { return *Movie; }
  // Hands the movie on to whoever now references it: the holder no longer
  // destroys it, and still reaches it while that reference lasts.
  TMovie* Release() {
    HandedOn = true;
    return Movie;
  }

private:
  TMovie* Movie = nullptr;
  bool HandedOn = false;
};

}  // namespace cat
