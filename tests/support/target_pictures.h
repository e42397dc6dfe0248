#pragma once
// The pictures of the catalog a run wrote, movie by movie, against the
// cases that made them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "support/picture_bytes.h"

namespace support {

// `cases` in the order of the movies, each with a Name and the bytes it
// should have Stored (empty: the movie has no picture).
template <typename TCase>
void ExpectTargetPictures(const std::string& target, const std::vector<TCase>& cases) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(target);
  ASSERT_EQ(static_cast<int>(cases.size()), list->Count());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    const cat::TMovie& movie = *list->Items(static_cast<int>(i));
    EXPECT_EQ(!cases[i].Stored.empty(), movie.PictureData.has_value());
    // Compared whole, not printed: a picture may be many kilobytes.
    if (movie.PictureData) {
      EXPECT_TRUE(cases[i].Stored == support::PictureBytes(movie.PictureData));
    }
  }
}

}  // namespace support
