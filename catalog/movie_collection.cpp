// TMovieList as IMovieCollection: every movie handed out carries a reference.

#include "catalog/movie_list.h"

namespace cat {

TRef<IMovieRecord> TMovieList::AddMovie() { return TRef<IMovieRecord>(Add()); }

TRef<IMovieRecord> TMovieList::GetMovie(std::int32_t index) { return TRef<IMovieRecord>(Items(index)); }

}  // namespace cat
