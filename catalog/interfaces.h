#pragma once
// Reference counting for movies and the movie list, and the two interfaces
// through which other code reaches them. An object's count is 1 while it is
// being constructed and 0 once construction has finished, so a freshly
// created object is unreferenced and may be destroyed directly; a release
// that brings the count to 0 destroys it.

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cat {

struct TGUID {
  std::uint32_t D1;
  std::uint16_t D2, D3;
  std::uint8_t D4[8];
  friend bool operator==(const TGUID&, const TGUID&) = default;
};

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
// The basic interface's well-known identifier.
inline constexpr TGUID IID_IInterface = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IInterface {
public:
  virtual HRESULT QueryInterface(const TGUID& iid, void** object) = 0;
  virtual std::int32_t _AddRef() = 0;
  virtual std::int32_t _Release() = 0;

protected:
  ~IInterface() = default;
};

// Holds one reference on a reference-counted object for as long as it lives,
// so callers never balance _AddRef/_Release by hand.
template <typename T>
class TRef {
public:
  TRef() = default;
  TRef(T* object) : Object(object) {
    if (Object) Object->_AddRef();
  }
  TRef(const TRef& other) : TRef(other.Object) {}
  TRef(TRef&& other) noexcept : Object(std::exchange(other.Object, nullptr)) {}
  template <typename U>
  TRef(const TRef<U>& other) : TRef(other.get()) {}
  TRef& operator=(TRef other) noexcept {
    std::swap(Object, other.Object);
    return *this;
  }
  ~TRef() { reset(); }

  void reset() {
    if (T* old = std::exchange(Object, nullptr)) old->_Release();
  }
  T* get() const { return Object; }
  T* operator->() const { return Object; }
  T& operator*() const { return *Object; }
  explicit operator bool() const { return Object != nullptr; }

private:
  T* Object = nullptr;
};

// The shared counting of TInterfacedObject and TInterfacedObjectList.
class TReferenceCounted : public virtual IInterface {
public:
  // Answers IID_IInterface; E_NOINTERFACE (and a null result) otherwise.
  HRESULT QueryInterface(const TGUID& iid, void** object) override;
  std::int32_t _AddRef() override;
  // Destroys the object when the count reaches 0; returns the new count.
  std::int32_t _Release() override;
  std::int32_t RefCount() const { return Count.load(); }

  // Destroys an unreferenced object; fails with "Invalid pointer
  // operation" while references remain (the object then stays alive).
  void Destroy();

  // Ends construction: brings the count from 1 back to 0. Called by New.
  // No other thread can reach the object yet: a plain store does.
  void AfterConstruction() { Count.store(Count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed); }
  // The first reference on an object just constructed, which no other
  // thread can reach yet: as _AddRef, without the atomic increment.
  void AddFirstReference() { Count.store(Count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

protected:
  TReferenceCounted() = default;
  virtual ~TReferenceCounted() = default;
  // Ends an unreferenced object: deletes it, unless it was placed elsewhere
  // than on the heap.
  virtual void Free() { delete this; }

private:
  std::atomic<std::int32_t> Count{1};
};

// Creates a reference-counted object: count 1 while its constructor runs, 0 after.
template <typename T, typename... Args>
T* New(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  object->AfterConstruction();
  return object;
}

class TInterfacedObject : public TReferenceCounted {
protected:
  ~TInterfacedObject() override = default;
};

// An ordered list of reference-counted items that is itself reference
// counted. Adding takes a reference on the item; deleting, clearing and
// destroying the list release it instead of destroying it.
class TInterfacedObjectList : public TReferenceCounted {
public:
  int Count() const { return static_cast<int>(List.size()); }
  void Delete(int index);  // EListError when out of range
  void ClearItems();

protected:
  ~TInterfacedObjectList() override;
  // Appends, then takes a reference. Protected: a derived list admits only
  // its own item type, which its accessors rely on.
  void AddItem(TInterfacedObject* item);
  // The same for an item just constructed that nothing references and no
  // other thread can reach yet (TReferenceCounted::AddFirstReference).
  void AddNewItem(TInterfacedObject* item);
  TInterfacedObject* Get(int index) const;  // EListError when out of range

private:
  std::vector<TInterfacedObject*> List;
};

using TFieldIndex = std::uint8_t;

// Text access to one movie's standard fields. No interface identifier: it
// is obtained from a movie directly, not by query.
class IMovieRecord : public virtual IInterface {
public:
  virtual std::string GetFieldValue(TFieldIndex fieldIndex) = 0;
  virtual std::int32_t GetIntFieldValue(TFieldIndex fieldIndex) = 0;
  virtual void SetFieldValue(TFieldIndex fieldIndex, const std::string& value) = 0;

protected:
  ~IMovieRecord() = default;
};

// Access to the movie list. Every movie handed out carries a reference.
class IMovieCollection : public virtual IInterface {
public:
  virtual TRef<IMovieRecord> AddMovie() = 0;
  // "List index out of bounds (%d)" when out of range.
  virtual TRef<IMovieRecord> GetMovie(std::int32_t index) = 0;

protected:
  ~IMovieCollection() = default;
};

}  // namespace cat
