#pragma once
// Where every linked picture of a catalog is, decided before the first
// record is written: a file found only by the tail of a path can be told to
// belong to a picture only once all pictures are known.

#include <cstddef>
#include <string>
#include <vector>

#include "conversion/conversion_options.h"
#include "conversion/picture_lookup.h"

namespace cat {
class TMovie;
class TMovieList;
}  // namespace cat

namespace conversion {

// A picture named but not stored: the movies that the walk looks up, and
// the only ones whose entry below is set.
bool IsLinked(const cat::TMovie& movie);

// "Several pictures with different paths end in the file \"%s\"; it is
// stored for none of them"
std::string SharedTailText(const std::string& path);

// The picture found for one movie with a linked picture.
struct TMoviePicture {
  std::size_t Movie;  // its index in the list
  TResolvedPicture Found;
};

// One entry per movie with a linked picture, in the list's order: a
// catalog without pictures costs nothing per movie.
using TResolvedPictures = std::vector<TMoviePicture>;

// The entry of the movie at index `movie`, which has a linked picture.
const TResolvedPicture& PictureOf(const TResolvedPictures& pictures, std::size_t movie);

// The entries of the linked pictures of `list`. Pictures whose paths differ
// (compared as Windows compares them) but whose tails found the same file
// all fail with SharedTailText.
TResolvedPictures ResolvePictures(const cat::TMovieList& list, const TSourceFolders& folders,
                                  const TConversionOptions& options);

}  // namespace conversion
