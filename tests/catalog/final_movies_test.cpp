// What the loads tell, as they read, of the movies they will keep as they
// are: the header first, then each movie in the list's order, from the
// first, once it is in the list: past damage, the recovering load tells
// only the movies it keeps, not those it reads and drops.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "catalog/recovering_load.h"
#include "runtime/memory_stream.h"
#include "support/damaged_catalog.h"
#include "support/movie_bytes.h"

namespace {

class TTold : public cat::IFinalMovies {
public:
  explicit TTold(const cat::TMovieList& list) : List(list) {}

  void HeaderRead(const cat::TMovieList& list) override {
    ++Headers;
    HeaderOfTheList = &list == &List;
    MoviesAtHeader = list.Count();
    DefinitionsAtHeader = list.CustomFieldsProperties.Count();
  }
  void MovieFinal(const cat::TMovie& movie) override {
    // Told once it is in the list, right after the one told before it.
    const int index = static_cast<int>(Movies.size());
    InPlace = InPlace && Headers == 1 && index < List.Count() && List.Items(index) == &movie;
    Movies.push_back(&movie);
  }

  const cat::TMovieList& List;
  int Headers = 0;
  bool HeaderOfTheList = false;
  int MoviesAtHeader = -1;
  int DefinitionsAtHeader = -1;
  bool InPlace = true;
  std::vector<const cat::TMovie*> Movies;
};

struct TCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
  int Definitions;
  int PlainMovies;      // movies the plain load keeps
  int RecoveredMovies;  // movies the recovering load keeps
};

// Movies 1 to 8, movie 3 damaged, and the one after it numbered 100: it
// reads as a movie, but its number does not fit between 2 and 5.
std::vector<std::uint8_t> DroppedAfterTheDamage() {
  support::TDamagedCatalog catalog = support::DamagedCatalog(8, 3, support::TDamage::LengthField, "");
  const auto at = static_cast<std::size_t>(catalog.NextRecord);
  catalog.Bytes[at] = 100;
  return catalog.Bytes;
}

std::vector<TCase> Cases() {
  std::vector<support::TMovieFixture> movies;
  for (int number = 1; number <= 5; ++number) {
    movies.push_back({number, "L" + std::to_string(number), "T", "", {}, {"value " + std::to_string(number)}});
  }
  const std::vector<std::uint8_t> intact = support::Catalog41(movies, {{"Note", "ftString", ""}});
  using support::DamagedCatalog;
  using support::TDamage;
  return {
      {"Intact", intact, 1, 5, 5},
      {"Empty", support::Catalog41({}), 0, 0, 0},
      {"DamageInTheMiddle", DamagedCatalog(8, 3, TDamage::LengthField, "").Bytes, 0, 2, 7},
      {"DamageAtTheFirst", DamagedCatalog(4, 1, TDamage::LengthField, "").Bytes, 0, 0, 3},
      {"TornTail", DamagedCatalog(6, 6, TDamage::TornTail, "").Bytes, 0, 5, 5},
      {"DroppedAfterTheDamage", DroppedAfterTheDamage(), 0, 2, 6},
  };
}

TEST(FinalMovies, EachLoadTellsTheMoviesItKeepsInTheListsOrder) {
  for (const TCase& c : Cases()) {
    for (const bool recovering : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (recovering ? ", recovering" : ", plain"));
      const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
      TTold told(*list);
      list->FinalMovies = &told;
      rt::TMemoryStream stream(c.Bytes);
      if (recovering) {
        cat::LoadRecoveringFromStream(*list, stream);
      } else {
        list->LoadFromStream(stream);
      }

      EXPECT_EQ(recovering ? c.RecoveredMovies : c.PlainMovies, list->Count());
      EXPECT_EQ(1, told.Headers);
      EXPECT_TRUE(told.HeaderOfTheList);
      EXPECT_EQ(0, told.MoviesAtHeader);
      EXPECT_EQ(c.Definitions, told.DefinitionsAtHeader);
      EXPECT_TRUE(told.InPlace);
      // Every movie kept, and none read and dropped.
      ASSERT_EQ(static_cast<std::size_t>(list->Count()), told.Movies.size());
      for (int i = 0; i < list->Count(); ++i) {
        EXPECT_EQ(list->Items(i), told.Movies[static_cast<std::size_t>(i)]) << i;
      }
    }
  }
}

}  // namespace
