/*
 * Checks the ownership rules of reference-counted catalog objects and of the lists that hold them.
 * New hands back an object with a count of zero, TRef and AddItem each add a reference, and the
 * release that brings the count back to zero destroys the object. Probes make destruction visible
 * by setting a flag that belongs to the test, so it can still be read once the probe is gone. The
 * later tests apply the same counting to lists: removal, order, index errors and clearing.
 */
#include "catalog/interfaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "catalog/movie_list.h"
#include "runtime/exceptions.h"

namespace {

using cat::New;
using cat::TMovie;
using cat::TMovieList;
using cat::TRef;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// An item that reports its own destruction.
class TProbe : public cat::TInterfacedObject {
public:
  // Keeps a reference, not a copy, so the flag must outlive the probe.
  explicit TProbe(bool& destroyed) : Destroyed(destroyed) {}

protected:
  ~TProbe() override { Destroyed = true; }

private:
  bool& Destroyed;
};

class TProbeList : public cat::TInterfacedObjectList {
public:
  using TInterfacedObjectList::AddItem;
  using TInterfacedObjectList::Get;

protected:
  ~TProbeList() override = default;
};

// Only a derived list adds items: the movie list admits movies alone, and
// its Items relies on that.
template <typename TList>
concept AddsAnyItem = requires(TList& list, cat::TInterfacedObject* item) {
  list.AddItem(item);
};
// Access is checked as part of the constraint, so an AddItem that cannot be reached from here
// makes the concept false instead of stopping the build.
static_assert(!AddsAnyItem<TMovieList>);
static_assert(AddsAnyItem<TProbeList>);

TEST(ReferenceCountingTest, TheCountIsOneDuringConstructionAndZeroAfter) {
  struct TWitness : cat::TInterfacedObject {
    // Reads the count while construction is still running, when New holds a reference of its own.
    // That reference is gone by the time New returns, yet the object lives on with a count of
    // zero.
    TWitness() { CountInConstructor = RefCount(); }
    std::int32_t CountInConstructor;
  };
  TWitness* object = New<TWitness>();
  EXPECT_EQ(object->CountInConstructor, 1);
  EXPECT_EQ(object->RefCount(), 0);
  object->Destroy();
}

TEST(ReferenceCountingTest, TheLastReleaseDestroys) {
  bool destroyed = false;
  TProbe* probe = New<TProbe>(destroyed);
  EXPECT_EQ(probe->_AddRef(), 1);
  EXPECT_EQ(probe->_AddRef(), 2);
  EXPECT_EQ(probe->_Release(), 1);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(probe->_Release(), 0);
  EXPECT_TRUE(destroyed);
}

TEST(ReferenceCountingTest, DestroyingAReferencedObjectFailsAndKeepsIt) {
  bool destroyed = false;
  TProbe* probe = New<TProbe>(destroyed);
  probe->_AddRef();
  // The refusal must come before any teardown: the count stays at 1, so the ordinary release below
  // can still destroy the probe.
  EXPECT_THAT([&] { probe->Destroy(); }, ThrowsMessage<rt::EInvalidPointer>(StrEq("Invalid pointer operation")));
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(probe->RefCount(), 1);
  probe->_Release();
  EXPECT_TRUE(destroyed);
}

// Leaving the list releases the item: one held elsewhere survives, one
// held only by the list goes.
TEST(ReferenceCountingTest, TheListReleasesInsteadOfDestroying) {
  struct TLeave {
    const char* Name;
    // Takes the pointer by reference so that the Destroy case can null it, which tells the loop
    // below to skip the list that is gone.
    void (*Leave)(TProbeList*& list);
  };
  const TLeave ways[] = {
      {"Delete",
       [](TProbeList*& list) {
         // The higher index goes first: after Delete(0) the remaining item would move to index 0
         // and index 1 would be out of range.
         list->Delete(1);
         list->Delete(0);
       }},
      {"ClearItems", [](TProbeList*& list) { list->ClearItems(); }},
      {"Destroy",
       [](TProbeList*& list) {
         list->Destroy();
         list = nullptr;
       }},
  };
  for (const TLeave& way : ways) {
    SCOPED_TRACE(way.Name);
    bool heldDestroyed = false;
    bool onlyListedDestroyed = false;
    TProbeList* list = New<TProbeList>();
    TRef<TProbe> held(New<TProbe>(heldDestroyed));
    list->AddItem(held.get());
    list->AddItem(New<TProbe>(onlyListedDestroyed));
    // One reference is held's and one the list's; the other probe has the list's alone.
    EXPECT_EQ(held->RefCount(), 2);
    EXPECT_EQ(list->Count(), 2);

    way.Leave(list);
    EXPECT_TRUE(onlyListedDestroyed);
    EXPECT_FALSE(heldDestroyed);
    EXPECT_EQ(held->RefCount(), 1);
    if (list != nullptr) {
      EXPECT_EQ(list->Count(), 0);
      list->Destroy();
    }
    held.reset();
    EXPECT_TRUE(heldDestroyed);
  }
}

TEST(ReferenceCountingTest, DeleteKeepsTheOrderOfTheOthers) {
  // Declared before the list, so the flags still exist when the list goes at the end of the scope
  // and the remaining probes write to them.
  bool destroyed[3] = {};
  TRef<TProbeList> list(New<TProbeList>());
  TProbe* items[3];
  for (int i = 0; i < 3; ++i) list->AddItem(items[i] = New<TProbe>(destroyed[i]));
  list->Delete(1);
  EXPECT_TRUE(destroyed[1]);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Get(0), items[0]);
  EXPECT_EQ(list->Get(1), items[2]);
}

TEST(ReferenceCountingTest, AnIndexOutOfRangeFailsWithTheListError) {
  bool destroyed = false;
  TRef<TMovieList> movies(TMovieList::Create());
  movies->Add();
  movies->Add();
  TRef<TProbeList> probes(New<TProbeList>());
  probes->AddItem(New<TProbe>(destroyed));
  probes->AddItem(New<TProbe>(destroyed));

  // With two items the valid indexes are 0 and 1, so -1 and 2 are the nearest misses; the other
  // two are the limits of a 32-bit int.
  for (const int index : {-1, 2, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE(index);
    const std::string expected = "List index out of bounds (" + std::to_string(index) + ")";
    EXPECT_THAT([&] { movies->Items(index); }, ThrowsMessage<rt::EListError>(StrEq(expected)));
    EXPECT_THAT([&] { probes->Get(index); }, ThrowsMessage<rt::EListError>(StrEq(expected)));
    EXPECT_THAT([&] { probes->Delete(index); }, ThrowsMessage<rt::EListError>(StrEq(expected)));
  }
  EXPECT_EQ(movies->Count(), 2);
  EXPECT_EQ(probes->Count(), 2);
  // Both probes share this flag, so false means that neither was destroyed by a failed Delete.
  EXPECT_FALSE(destroyed);
}

TEST(ReferenceCountingTest, ClearReleasesTheMoviesAndKeepsTheRest) {
  TRef<TMovieList> list(TMovieList::Create());
  list->Properties.CatalogInfo1 = "Info";
  list->CustomFieldsProperties.AddField("Extra");
  // This movie has two references, the list's and kept's, so Clear takes it from 2 to 1.
  TRef<TMovie> kept(list->Add());
  list->Add();
  EXPECT_EQ(kept->RefCount(), 2);

  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(kept->RefCount(), 1);
  EXPECT_EQ(list->Properties.CatalogInfo1, "Info");
  EXPECT_EQ(list->CustomFieldsProperties.Count(), 1);
}

}  // namespace
