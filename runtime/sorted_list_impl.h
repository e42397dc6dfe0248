/*
 * Every lookup by key goes through the binary search in Find, whose insertion index lets Add keep
 * the entries sorted and free of duplicates. Access by position passes CheckIndex first.
 */
#pragma once
// Template bodies of TSortedObjectList; included at the end of sorted_list.h.

#include <iterator>
#include <utility>

#include "runtime/exceptions.h"

namespace rt {

template <typename T>
bool TSortedObjectList<T>::Find(const std::string& key, int& index) const {
  int low = 0;
  int high = Count() - 1;
  // Entries before `low` sort before the key and those after `high` sort after it, so `low` ends
  // as the insertion index. Looking for "d" in a, c, e: c moves `low` to 2, e moves `high` to 1,
  // and the index is 2. An empty list gives 0.
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = CompareTextCaseless(Entries[static_cast<std::size_t>(middle)].Key, key);
    if (order == 0) {
      index = middle;
      return true;
    }
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  index = low;
  return false;
}

template <typename T>
int TSortedObjectList<T>::IndexOf(const std::string& key) const {
  int index = 0;
  return Find(key, index) ? index : -1;
}

template <typename T>
int TSortedObjectList<T>::Add(const std::string& key) {
  int index = 0;
  if (!Find(key, index)) Entries.insert(std::next(Entries.begin(), index), TEntry{key, nullptr});
  return index;
}

template <typename T>
const std::string& TSortedObjectList<T>::Keys(int index) const {
  CheckIndex(index);
  return Entries[static_cast<std::size_t>(index)].Key;
}

template <typename T>
T* TSortedObjectList<T>::Objects(int index) const {
  CheckIndex(index);
  return Entries[static_cast<std::size_t>(index)].Object.get();
}

template <typename T>
void TSortedObjectList<T>::SetObject(int index, std::unique_ptr<T> object) {
  CheckIndex(index);
  // Destroys the object held before, so pointers to it obtained from Objects() become invalid.
  Entries[static_cast<std::size_t>(index)].Object = std::move(object);
}

template <typename T>
void TSortedObjectList<T>::Delete(int index) {
  CheckIndex(index);
  Entries.erase(std::next(Entries.begin(), index));
}

template <typename T>
void TSortedObjectList<T>::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError(index);
}

}  // namespace rt
