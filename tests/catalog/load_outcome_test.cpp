// How a load ends: a damaged or cut-short movie record ends the catalog
// after the last complete movie, the load still succeeds, and the outcome
// says where and why, so that a caller can refuse to treat it as whole.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "catalog_layout.h"
#include "runtime/exceptions.h"
#include "support/temp_folder.h"

namespace {

using testbytes::TBytes;

constexpr int ManyMovies = 1000;

// A catalog and the offset just past each of its parts.
struct TLaidOutCatalog {
  TBytes Bytes;
  std::int64_t HeaderEnd = 0;
  std::vector<std::int64_t> MovieEnds;
};

TLaidOutCatalog LayOut(int version, int movies) {
  TLaidOutCatalog c;
  c.Bytes = testbytes::Header(version);
  if (version >= 40) c.Bytes.Append(testbytes::DefinitionsBlock(version));
  c.HeaderEnd = static_cast<std::int64_t>(c.Bytes.Size());
  for (int i = 0; i < movies; ++i) {
    c.Bytes.Append(testbytes::Record(testbytes::MovieValues(i), version));
    c.MovieEnds.push_back(static_cast<std::int64_t>(c.Bytes.Size()));
  }
  return c;
}

std::string AsText(const TBytes& bytes) { return {bytes.Data.begin(), bytes.Data.end()}; }

TEST(LoadOutcome, TellsHowTheMovieRecordsEnded) {
  const TLaidOutCatalog many = LayOut(41, ManyMovies);
  const TLaidOutCatalog none = LayOut(41, 0);
  const TLaidOutCatalog old = LayOut(35, 3);

  // Movie 2's first string (MediaLabel) claims 2 GiB: nine integers and the
  // Checked byte precede it in a 4.1 record.
  TBytes damaged = many.Bytes;
  const auto lengthAt = static_cast<std::size_t>(many.MovieEnds[0]) + 9 * 4 + 1;
  for (std::size_t i = 0; i < 4; ++i) damaged.Data[lengthAt + i] = i < 3 ? 0xFF : 0x7F;

  TBytes cutTail = many.Bytes;
  cutTail.Data.resize(cutTail.Data.size() - 10);
  TBytes oldCut = old.Bytes;
  oldCut.Data.resize(oldCut.Data.size() - 1);

  struct TCase {
    const char* Name;
    TBytes Bytes;
    bool Complete;
    std::int64_t CompleteEnd;
    int MoviesRead;
  };
  const TCase cases[] = {
      {"complete", many.Bytes, true, many.MovieEnds.back(), ManyMovies},
      {"damaged length field in movie 2", damaged, false, many.MovieEnds[0], 1},
      {"cut tail", cutTail, false, many.MovieEnds[ManyMovies - 2], ManyMovies - 1},
      {"no movies", none.Bytes, true, none.HeaderEnd, 0},
      {"3.5 file with a torn tail", oldCut, false, old.MovieEnds[1], 2},
      // After damage, a whole file again: every load starts its outcome afresh.
      {"complete after damage", many.Bytes, true, many.MovieEnds.back(), ManyMovies},
  };
  support::TTempFolder folder;
  const std::string path = folder / "catalog.vrb";
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    support::WriteFile(path, AsText(c.Bytes));
    ASSERT_NO_THROW(list->LoadFromFile(path));
    const cat::TLoadOutcome& outcome = list->LoadOutcome;
    EXPECT_EQ(c.Complete, outcome.Complete);
    EXPECT_EQ(c.CompleteEnd, outcome.CompleteEnd);
    EXPECT_EQ(static_cast<std::int64_t>(c.Bytes.Size()), outcome.FileSize);
    EXPECT_EQ(c.MoviesRead, outcome.MoviesRead);
    EXPECT_EQ(c.MoviesRead, list->Count());
    if (c.MoviesRead > 0) {
      EXPECT_EQ(c.MoviesRead, list->Items(c.MoviesRead - 1)->Number());
    }
  }
}

TEST(LoadOutcome, AFailedLoadIsNotComplete) {
  support::TTempFolder folder;
  support::WriteFile(folder / "whole.vrb", AsText(LayOut(41, 2).Bytes));
  support::WriteFile(folder / "text.vrb", "not a catalog");
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(folder / "whole.vrb");
  ASSERT_TRUE(list->LoadOutcome.Complete);
  EXPECT_THROW(list->LoadFromFile(folder / "text.vrb"), rt::Exception);
  EXPECT_FALSE(list->LoadOutcome.Complete);
  EXPECT_EQ(0, list->LoadOutcome.MoviesRead);
  EXPECT_EQ(13, list->LoadOutcome.FileSize);
}

}  // namespace
