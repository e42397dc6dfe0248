#pragma once
// Adding many keys to a TSortedObjectList at once. One by one, every key
// that sorts before the others moves the whole list, so n keys in
// descending order cost n^2 / 2 moves; a batch keeps its new keys in a tree
// and merges them into the list once, when it ends: O(n log n) in any order.

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "runtime/sorted_list.h"

namespace rt {

struct TCaselessLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareTextCaseless(a, b) < 0; }
};

// While a batch is open, the list is changed only through it. The new keys
// join the list when the batch ends, also when it ends by a failure: the
// list then holds what adding the same keys one by one would have left.
template <typename T>
class TSortedListBatch {
public:
  explicit TSortedListBatch(TSortedObjectList<T>& list) : List(list) {}
  ~TSortedListBatch();
  TSortedListBatch(const TSortedListBatch&) = delete;
  TSortedListBatch& operator=(const TSortedListBatch&) = delete;

  // The object of `key` (listed before the batch or added through it);
  // nullptr when there is none.
  T* Find(const std::string& key) const;
  // As List.Add(key) and, when the entry has no object yet, SetObject with
  // `object`: an existing key keeps its spelling and its object. Returns
  // the entry's object.
  T* Add(const std::string& key, std::unique_ptr<T> object);

private:
  TSortedObjectList<T>& List;
  std::map<std::string, std::unique_ptr<T>, TCaselessLess> Added;
};

template <typename T>
T* TSortedListBatch<T>::Find(const std::string& key) const {
  int index = 0;
  if (List.Find(key, index)) return List.Entries[static_cast<std::size_t>(index)].Object.get();
  const auto added = Added.find(key);
  return added == Added.end() ? nullptr : added->second.get();
}

template <typename T>
T* TSortedListBatch<T>::Add(const std::string& key, std::unique_ptr<T> object) {
  int index = 0;
  if (List.Find(key, index)) {
    std::unique_ptr<T>& listed = List.Entries[static_cast<std::size_t>(index)].Object;
    if (listed == nullptr) listed = std::move(object);
    return listed.get();
  }
  auto added = Added.find(key);
  if (added == Added.end()) {
    // Room for every new entry is made here, so that the merge at the end
    // allocates nothing and cannot fail.
    auto& entries = List.Entries;
    const std::size_t needed = entries.size() + Added.size() + 1;
    if (entries.capacity() < needed) entries.reserve(std::max(needed, 2 * entries.capacity()));
    added = Added.emplace(key, nullptr).first;
  }
  if (added->second == nullptr) added->second = std::move(object);
  return added->second.get();
}

template <typename T>
TSortedListBatch<T>::~TSortedListBatch() {
  auto& entries = List.Entries;
  const auto listed = static_cast<std::ptrdiff_t>(entries.size());
  while (!Added.empty()) {
    auto node = Added.extract(Added.begin());
    entries.push_back({std::move(node.key()), std::move(node.mapped())});
  }
  // Both runs are sorted and no key is in both.
  std::inplace_merge(entries.begin(), entries.begin() + listed, entries.end(),
                     [](const auto& a, const auto& b) { return CompareTextCaseless(a.Key, b.Key) < 0; });
}

}  // namespace rt
