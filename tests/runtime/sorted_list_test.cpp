/*
 * Checks a list that sorts its keys without regard to case and owns an object per key, and a batch
 * that adds many keys to such a list. The list is tested first with results written out by hand.
 * The batch tests then use the list itself as the model: OneByOne makes the same additions singly,
 * and Contents turns both lists into comparable pairs. The list is compared only after the batch
 * has gone out of scope, because that is when its keys must be in place.
 */
#include "runtime/sorted_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/sorted_list_batch.h"

namespace {

// Counts live instances, so that ownership can be checked.
struct TTracked {
  // Refers to the test's counter, which must outlive the instance. A copy would lower the count
  // without having raised it, so the tests hold instances through unique_ptr only.
  explicit TTracked(int& live) : Live(live) { ++Live; }
  ~TTracked() { --Live; }
  int& Live;
};

TEST(SortedListTest, AddKeepsOrderAndYieldsExistingKeys) {
  rt::TSortedObjectList<TTracked> list;
  EXPECT_EQ(list.Add("gamma"), 0);
  // Add returns the key's index at that moment: "Alpha" goes in front and moves "gamma" to 1, then
  // "beta" lands between them and moves it to 2. A key that differs only in case yields the index
  // of the one already there.
  EXPECT_EQ(list.Add("Alpha"), 0);
  EXPECT_EQ(list.Add("beta"), 1);
  EXPECT_EQ(list.Add("ALPHA"), 0);
  EXPECT_EQ(list.Add("GAMMA"), 2);

  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Keys(0), "Alpha");  // the first spelling stays
  EXPECT_EQ(list.Keys(1), "beta");
  EXPECT_EQ(list.Keys(2), "gamma");
  EXPECT_EQ(list.Objects(1), nullptr);

  int index = -1;
  EXPECT_TRUE(list.Find("BETA", index));
  EXPECT_EQ(index, 1);
  // A failed Find still sets the index: "Bz" sorts after "beta" and before "gamma". IndexOf gives
  // -1 instead.
  EXPECT_FALSE(list.Find("Bz", index));
  EXPECT_EQ(index, 2);  // where it would go
  EXPECT_EQ(list.IndexOf("delta"), -1);
  EXPECT_EQ(list.IndexOf("Gamma"), 2);
}

TEST(SortedListTest, ManyKeysInAnyOrderStaySortedAndFindable) {
  std::vector<std::string> keys;
  // 7919 shares no factor with 1000, so the 300 numbers are all different and none of the keys is
  // merged: i = 1 gives "Key919", i = 2 gives "kEY838".
  for (int i = 0; i < 300; ++i) keys.push_back((i % 2 ? "Key" : "kEY") + std::to_string(i * 7919 % 1000));
  std::shuffle(keys.begin(), keys.end(), std::mt19937(42));

  rt::TSortedObjectList<int> list;
  for (const std::string& key : keys) list.Add(key);

  ASSERT_EQ(list.Count(), 300);
  for (int i = 1; i < list.Count(); ++i) {
    // Strictly less, so this rules out equal neighbours as well as wrong order.
    EXPECT_LT(rt::CompareTextCaseless(list.Keys(i - 1), list.Keys(i)), 0) << "at " << i;
  }
  for (const std::string& key : keys) {
    // Swaps the case of each letter, "Key919" to "kEY919". The lookup must ignore case, while the
    // list must still return the spelling it was given.
    std::string other = key;
    for (char& c : other) {
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
      else if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    }
    const int index = list.IndexOf(other);
    ASSERT_GE(index, 0) << other;
    EXPECT_EQ(list.Keys(index), key);
  }
}

TEST(SortedListTest, OwnsItsObjects) {
  int live = 0;
  {
    rt::TSortedObjectList<TTracked> list;
    list.SetObject(list.Add("a"), std::make_unique<TTracked>(live));
    list.SetObject(list.Add("b"), std::make_unique<TTracked>(live));
    list.SetObject(list.Add("c"), std::make_unique<TTracked>(live));
    EXPECT_EQ(live, 3);

    list.SetObject(0, std::make_unique<TTracked>(live));  // replaces and destroys the old one
    EXPECT_EQ(live, 3);
    list.Delete(1);
    EXPECT_EQ(live, 2);
    // "c" moves down into the freed place and must bring its object along.
    EXPECT_EQ(list.Keys(1), "c");
    ASSERT_NE(list.Objects(1), nullptr);

    list.Clear();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(list.Count(), 0);
    // Shows that the list is usable after Clear, and leaves one object for the list's destructor
    // to destroy.
    list.SetObject(list.Add("d"), std::make_unique<TTracked>(live));
  }
  EXPECT_EQ(live, 0);
}

TEST(SortedListTest, IndexOutOfRangeNamesTheIndex) {
  rt::TSortedObjectList<int> list;
  list.Add("a");
  list.Add("b");
  // With two keys the valid indexes are 0 and 1, so -1 and 2 are the nearest wrong ones on either
  // side.
  const int indexes[] = {-1, 2, 100};
  for (int index : indexes) {
    SCOPED_TRACE(index);
    const std::string expected = "List index out of bounds (" + std::to_string(index) + ")";
    auto expectListError = [&](auto action) {
      try {
        action();
        ADD_FAILURE() << "nothing raised";
      } catch (const rt::EListError& failure) {
        EXPECT_EQ(failure.Message, expected);
      }
    };
    expectListError([&] { list.Keys(index); });
    expectListError([&] { list.Objects(index); });
    expectListError([&] { list.SetObject(index, std::make_unique<int>(1)); });
    expectListError([&] { list.Delete(index); });
  }
  // A refused SetObject or Delete must leave the list as it was.
  EXPECT_EQ(list.Count(), 2);
}

// The list's keys and the numbers its objects hold (-1 for none), in order.
std::vector<std::pair<std::string, int>> Contents(const rt::TSortedObjectList<int>& list) {
  std::vector<std::pair<std::string, int>> contents;
  for (int i = 0; i < list.Count(); ++i) contents.emplace_back(list.Keys(i), list.Objects(i) ? *list.Objects(i) : -1);
  return contents;
}

// The list that adding `keys` one by one leaves, each key's object its
// position in `keys`; `listed` are there before, "null" without an object.
rt::TSortedObjectList<int> OneByOne(const std::vector<std::string>& listed, const std::vector<std::string>& keys) {
  rt::TSortedObjectList<int> list;
  for (const std::string& key : listed) {
    const int index = list.Add(key);
    // 1000 is larger than any position in the batches below, the longest of which has 572 keys, so
    // an object listed before can be told from an added one.
    if (key != "null") list.SetObject(index, std::make_unique<int>(1000));
  }
  for (std::size_t position = 0; position < keys.size(); ++position) {
    const int index = list.Add(keys[position]);
    // An object already there stays, so the first of several case variants decides the number: for
    // "z", "b", "Z" the key "z" keeps 0.
    if (list.Objects(index) == nullptr) list.SetObject(index, std::make_unique<int>(static_cast<int>(position)));
  }
  return list;
}

std::vector<std::string> ManyKeys(bool descending) {
  std::vector<std::string> keys;
  for (int i = 0; i < 500; ++i) {
    // Starting at 100000 keeps the numbers equally long, so their text order is their numeric
    // order.
    const std::string number = std::to_string(100000 + i);
    keys.push_back("key" + number);
    if (i % 7 == 0) keys.push_back("KEY" + number);  // a case duplicate right after
  }
  // Reversing also puts "KEY..." ahead of its "key..." twin, so here the upper-case spelling is
  // the one that stays.
  if (descending) std::reverse(keys.begin(), keys.end());
  return keys;
}

struct TBatchCase {
  const char* Name;
  std::vector<std::string> Listed;
  std::vector<std::string> Keys;
};

TEST(SortedListBatchTest, LeavesWhatAddingOneByOneLeaves) {
  std::vector<std::string> shuffled = ManyKeys(false);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  const TBatchCase cases[] = {
      {"empty batch", {"b"}, {}},
      {"into an empty list", {}, {"c", "a", "b"}},
      {"case duplicates in the batch", {}, {"Zeta", "alpha", "ZETA", "Alpha", "zeta"}},
      {"keys listed before, in another case", {"Beta", "delta"}, {"BETA", "gamma", "DELTA", "alpha"}},
      {"a listed key without an object gets one", {"null", "x"}, {"NULL", "y"}},
      {"many, ascending", {"key100250", "m"}, ManyKeys(false)},
      {"many, descending", {"key100250", "m"}, ManyKeys(true)},
      {"many, shuffled", {"key100250", "m"}, shuffled},
  };
  for (const TBatchCase& row : cases) {
    SCOPED_TRACE(row.Name);
    rt::TSortedObjectList<int> list = OneByOne(row.Listed, {});
    {
      // The batch gets a scope of its own, so that it is finished before the comparison below
      // reads the list.
      rt::TSortedListBatch<int> batch(list);
      for (std::size_t position = 0; position < row.Keys.size(); ++position) {
        batch.Add(row.Keys[position], std::make_unique<int>(static_cast<int>(position)));
      }
    }
    // For the case duplicates both sides give {"alpha", 1}, {"Zeta", 0}: the first spelling and
    // the first position win. In the "null" row the listed spelling stays but takes object 0 from
    // "NULL".
    EXPECT_EQ(Contents(list), Contents(OneByOne(row.Listed, row.Keys)));
  }
}

TEST(SortedListBatchTest, FindSeesListedAndAddedKeysInAnyCase) {
  rt::TSortedObjectList<int> list = OneByOne({"Listed", "null"}, {});
  rt::TSortedListBatch<int> batch(list);
  int* added = batch.Add("Added", std::make_unique<int>(5));
  // Add returns the object the key ends up with, which for a repeated key is not the one passed
  // in.
  EXPECT_EQ(batch.Add("ADDED", std::make_unique<int>(6)), added);  // the first object stays
  EXPECT_EQ(*added, 5);

  EXPECT_EQ(batch.Find("aDDED"), added);
  ASSERT_NE(batch.Find("LISTED"), nullptr);
  EXPECT_EQ(*batch.Find("LISTED"), 1000);
  // Null therefore has two meanings, a key without an object and a key not found, and Find alone
  // cannot tell them apart.
  EXPECT_EQ(batch.Find("null"), nullptr);  // listed, but without an object
  EXPECT_EQ(batch.Find("Missing"), nullptr);
}

// A failure halfway leaves the keys added so far, in order, as adding them
// one by one would have.
TEST(SortedListBatchTest, KeysAddedBeforeAFailureStay) {
  rt::TSortedObjectList<int> list = OneByOne({"m"}, {});
  const std::vector<std::string> keys = {"z", "b", "Z", "a"};
  try {
    rt::TSortedListBatch<int> batch(list);
    for (std::size_t position = 0; position < keys.size(); ++position) {
      batch.Add(keys[position], std::make_unique<int>(static_cast<int>(position)));
    }
    // Unwinding destroys the batch before the handler runs, so its keys must reach the list from a
    // destructor that is running because of an exception.
    throw rt::EReadError();
  } catch (const rt::EReadError&) {
  }
  EXPECT_EQ(Contents(list), Contents(OneByOne({"m"}, keys)));
  // Written out as well, so that a mistake shared by the list and its model would show: "Z" at
  // position 2 adds nothing, and "z" keeps 0.
  EXPECT_EQ(Contents(list), (std::vector<std::pair<std::string, int>>{{"a", 3}, {"b", 1}, {"m", 1000}, {"z", 0}}));
}

}  // namespace
