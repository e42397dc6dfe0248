#pragma once
// A list of string keys kept sorted without regard to case, each entry
// owning one object, in the file format's collation (caseless_text.h):
// definitions are written in this order and values bound to it.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/caseless_text.h"

namespace rt {

template <typename T>
class TSortedListBatch;

template <typename T>
class TSortedObjectList {
public:
  int Count() const { return static_cast<int>(Entries.size()); }

  // True and the index when found; otherwise false and the insertion index.
  bool Find(const std::string& key, int& index) const;
  int IndexOf(const std::string& key) const;  // -1 when absent

  // The index of the entry with `key`; a new entry with a null object is
  // inserted when the key is absent (an existing key yields the existing entry).
  int Add(const std::string& key);

  const std::string& Keys(int index) const;              // EListError when out of range
  T* Objects(int index) const;                           // EListError when out of range
  void SetObject(int index, std::unique_ptr<T> object);  // EListError when out of range
  void Delete(int index);                                // EListError when out of range
  void Clear() { Entries.clear(); }

private:
  friend class TSortedListBatch<T>;
  struct TEntry {
    std::string Key;
    std::unique_ptr<T> Object;
  };
  void CheckIndex(int index) const;
  std::vector<TEntry> Entries;
};

}  // namespace rt

#include "runtime/sorted_list_impl.h"
