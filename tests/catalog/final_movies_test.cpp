// What the loads tell, as they read, of the movies they will keep as they
// are: the header first, then each movie in the list's order, from the
// first; the plain load every movie it keeps, the recovering load only
// those before the first damage, as a later movie may still be dropped.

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
  int Told;             // movies told, in both loads
  int PlainMovies;      // movies the plain load keeps
  int RecoveredMovies;  // movies the recovering load keeps
};

std::vector<TCase> Cases() {
  std::vector<support::TMovieFixture> movies;
  for (int number = 1; number <= 5; ++number) {
    movies.push_back({number, "L" + std::to_string(number), "T", "", {}, {"value " + std::to_string(number)}});
  }
  const std::vector<std::uint8_t> intact = support::Catalog41(movies, {{"Note", "ftString", ""}});
  using support::DamagedCatalog;
  using support::TDamage;
  return {
      {"Intact", intact, 1, 5, 5, 5},
      {"Empty", support::Catalog41({}), 0, 0, 0, 0},
      // Movies 4 to 8 come back after the damage, but only when the load ends.
      {"DamageInTheMiddle", DamagedCatalog(8, 3, TDamage::LengthField, "").Bytes, 0, 2, 2, 7},
      {"DamageAtTheFirst", DamagedCatalog(4, 1, TDamage::LengthField, "").Bytes, 0, 0, 0, 3},
      {"TornTail", DamagedCatalog(6, 6, TDamage::TornTail, "").Bytes, 0, 5, 5, 5},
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
      ASSERT_EQ(static_cast<std::size_t>(c.Told), told.Movies.size());
      for (int i = 0; i < c.Told; ++i) EXPECT_EQ(list->Items(i), told.Movies[static_cast<std::size_t>(i)]) << i;
    }
  }
}

}  // namespace
