/*
 * Pins down the reference counting and lifetime rules of the movie list and its movies. A created
 * object starts at zero references, a TRef or an interface call raises the count, and the last
 * release destroys the object. The tests read the count through RefCount or through an AddRef and
 * Release pair, then cover direct destruction, index errors, interface queries and a movie that
 * lives on after its list. Where a test declares its own definitions, they come before the movies
 * that point to them and so are destroyed after them.
 */
#include "catalog/interfaces.h"
#include "catalog/movie_list.h"
#include "runtime/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using cat::IInterface;
using cat::IMovieCollection;
using cat::IMovieRecord;
using cat::TMovie;
using cat::TMovieList;
using cat::TRef;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The counting seen from outside: one more reference, then one less.
std::int32_t ReferencesHeld(IInterface& object) {
  // _AddRef returns the count after the increment, so subtracting one gives the count before this
  // call. The caller must already hold a reference: with a count of zero, the _Release below would
  // destroy the object.
  const std::int32_t count = object._AddRef() - 1;
  object._Release();
  return count;
}

TEST(InterfacesTest, CountIsZeroAfterConstruction) {
  cat::TCustomFieldsProperties definitions;
  TMovieList* list = TMovieList::Create();
  TMovie* movie = TMovie::Create(&definitions);
  EXPECT_EQ(list->RefCount(), 0);
  EXPECT_EQ(movie->RefCount(), 0);
  // Unreferenced objects may be destroyed directly.
  EXPECT_NO_THROW(movie->Destroy());
  EXPECT_NO_THROW(list->Destroy());
}

TEST(InterfacesTest, AddRefAndReleaseReturnTheNewCount) {
  TMovieList* list = TMovieList::Create();
  IMovieCollection& collection = *list;
  // The collection and the list are one object with one count, so calls through the interface show
  // up in list->RefCount() below.
  EXPECT_EQ(collection._AddRef(), 1);
  EXPECT_EQ(collection._AddRef(), 2);
  EXPECT_EQ(collection._Release(), 1);
  EXPECT_EQ(list->RefCount(), 1);
  // The last release destroys the list (a leak or double free shows under ASan).
  EXPECT_EQ(collection._Release(), 0);
}

TEST(InterfacesTest, DestroyingAReferencedObjectFailsAndLeavesItAlive) {
  TRef<TMovieList> list(TMovieList::Create());
  EXPECT_THAT([&] { list->Destroy(); }, ThrowsMessage<rt::EInvalidPointer>(StrEq("Invalid pointer operation")));
  // The refused Destroy must not alter the count; the TRef still owns its one reference and
  // releases it at the end of the test.
  EXPECT_EQ(list->RefCount(), 1);
  TRef<IMovieRecord> movie = list->AddMovie();
  EXPECT_EQ(list->Count(), 1);

  TMovie* rawMovie = list->Items(0);
  EXPECT_THAT([&] { rawMovie->Destroy(); }, ThrowsMessage<rt::EInvalidPointer>(StrEq("Invalid pointer operation")));
  // One reference belongs to the list and one to the variable movie; rawMovie is a plain pointer
  // and adds none.
  EXPECT_EQ(rawMovie->RefCount(), 2);
  movie->SetFieldValue(8, "still here");
  // Index 8 is the original title. Reading it back through a fresh GetMovie shows that the list
  // still holds the same intact movie.
  EXPECT_EQ(list->GetMovie(0)->GetFieldValue(8), "still here");
}

TEST(InterfacesTest, AddMovieAppendsANewMovieAndHoldsAReference) {
  TRef<TMovieList> list(TMovieList::Create());
  list->Add();
  TRef<IMovieRecord> movie = list->AddMovie();
  ASSERT_EQ(list->Count(), 2);
  // Add took index 0, so the movie from AddMovie must sit at index 1. Both sides are compared as
  // IMovieRecord pointers.
  EXPECT_EQ(static_cast<IMovieRecord*>(list->Items(1)), movie.get());
  EXPECT_EQ(list->Items(1)->CustomFields.Properties, &list->CustomFieldsProperties);
  EXPECT_EQ(ReferencesHeld(*movie), 2);  // the list's and ours

  TRef<IMovieRecord> again = list->GetMovie(1);
  EXPECT_EQ(again.get(), movie.get());
  EXPECT_EQ(ReferencesHeld(*movie), 3);
  again.reset();
  EXPECT_EQ(ReferencesHeld(*movie), 2);
}

TEST(InterfacesTest, GetMovieOutOfRangeFailsWithTheListError) {
  TRef<TMovieList> list(TMovieList::Create());
  list->Add();
  IMovieCollection& collection = *list;
  // With one movie only index 0 is valid: -1 is just below the range, 1 is the first index past
  // it, and 2147483647 is the largest 32-bit int.
  for (const int index : {-1, 1, 2147483647}) {
    SCOPED_TRACE(index);
    const std::string expected = "List index out of bounds (" + std::to_string(index) + ")";
    EXPECT_THAT([&] { collection.GetMovie(index); }, ThrowsMessage<rt::EListError>(StrEq(expected)));
  }
  EXPECT_EQ(list->Count(), 1);
}

TEST(InterfacesTest, QueryInterfaceAnswersOnlyTheBasicInterface) {
  cat::TCustomFieldsProperties definitions;
  TRef<TMovieList> list(TMovieList::Create());
  TRef<TMovie> movie(TMovie::Create(&definitions));
  const cat::TGUID unknown = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  const cat::TGUID allZero = {};  // what the two interfaces would answer to, had they an identifier

  struct TObject {
    const char* Name;
    IInterface* Object;
  };
  for (const TObject& row : {TObject{"list", static_cast<IMovieCollection*>(list.get())},
                             TObject{"movie", static_cast<IMovieRecord*>(movie.get())}}) {
    SCOPED_TRACE(row.Name);
    for (const cat::TGUID& iid : {unknown, allZero}) {
      // Starts non-null, so the check below proves that a refused query clears the output pointer
      // rather than leaving it alone.
      void* answer = &definitions;
      EXPECT_EQ(row.Object->QueryInterface(iid, &answer), cat::E_NOINTERFACE);
      EXPECT_EQ(answer, nullptr);
      // Only the TRef above counts here; a refused query must not leave a reference behind.
      EXPECT_EQ(ReferencesHeld(*row.Object), 1);
    }

    void* answer = nullptr;
    ASSERT_EQ(row.Object->QueryInterface(cat::IID_IInterface, &answer), cat::S_OK);
    EXPECT_EQ(answer, static_cast<void*>(row.Object));
    // The answer carries its own reference.
    EXPECT_EQ(ReferencesHeld(*row.Object), 2);
    // Gives back the reference that came with the answer. Without this the count would never reach
    // zero and the object would leak.
    static_cast<IInterface*>(answer)->_Release();
  }
}

// A movie handed out through an interface outlives its list, which destroys
// its definitions first; the movie then uses only standard fields, and its
// own destruction must not touch the freed definitions (ASan proves it).
TEST(InterfacesTest, MovieOutlivesItsList) {
  struct TObtain {
    const char* Name;
    TRef<IMovieRecord> (*Movie)(TMovieList& list);
  };
  const TObtain ways[] = {
      {"AddMovie", [](TMovieList& list) { return list.AddMovie(); }},
      {"GetMovie",
       [](TMovieList& list) {
         list.Add();
         list.Add();
         return list.GetMovie(1);
       }},
  };
  for (const TObtain& way : ways) {
    SCOPED_TRACE(way.Name);
    TMovieList* list = TMovieList::Create();
    TRef<IMovieRecord> movie = way.Movie(*list);
    list->CustomFieldsProperties.AddField("Extra");
    // The last movie is the one handed out in both ways: index 0 after AddMovie, index 1 after two
    // Add calls and GetMovie(1). It gets a custom value so that its destruction has custom data to
    // free once the definitions are gone.
    list->Items(list->Count() - 1)->CustomFields.SetValue("Extra", "custom value");
    movie->SetFieldValue(8, "Original");
    movie->SetFieldValue(15, "1999");

    EXPECT_EQ(ReferencesHeld(*movie), 2);
    // Allowed because no TRef holds the list, so its count is zero. Destroying it drops its
    // reference to the movie, which takes the movie from 2 to 1.
    list->Destroy();
    EXPECT_EQ(ReferencesHeld(*movie), 1);

    EXPECT_EQ(movie->GetFieldValue(8), "Original");
    EXPECT_EQ(movie->GetIntFieldValue(15), 1999);
    movie->SetFieldValue(31, "27");
    EXPECT_EQ(movie->GetFieldValue(31), "1");
    movie.reset();
  }
}

}  // namespace
