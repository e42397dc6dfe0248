#include "catalog/interfaces.h"

#include "runtime/exceptions.h"

namespace cat {

HRESULT TReferenceCounted::QueryInterface(const TGUID& iid, void** object) {
  if (iid == IID_IInterface) {
    *object = static_cast<IInterface*>(this);
    _AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

std::int32_t TReferenceCounted::_AddRef() { return Count.fetch_add(1) + 1; }

std::int32_t TReferenceCounted::_Release() {
  const std::int32_t count = Count.fetch_sub(1) - 1;
  if (count == 0) Free();
  return count;
}

void TReferenceCounted::Destroy() {
  if (Count.load() != 0) throw rt::EInvalidPointer();
  Free();
}

void TInterfacedObjectList::AddItem(TInterfacedObject* item) {
  // Appended before the reference is taken: if the list cannot grow, the
  // item stays unreferenced and its creator can still destroy it.
  List.push_back(item);
  item->_AddRef();
}

void TInterfacedObjectList::AddNewItem(TInterfacedObject* item) {
  List.push_back(item);
  item->AddFirstReference();
}

void TInterfacedObjectList::Delete(int index) {
  TInterfacedObject* item = Get(index);
  List.erase(List.begin() + index);
  item->_Release();
}

void TInterfacedObjectList::ClearItems() {
  // Taken out first, so that no release can reach a half-emptied list.
  const std::vector<TInterfacedObject*> items = std::move(List);
  List.clear();
  for (TInterfacedObject* item : items) item->_Release();
}

TInterfacedObjectList::~TInterfacedObjectList() { ClearItems(); }

TInterfacedObject* TInterfacedObjectList::Get(int index) const {
  if (index < 0 || index >= Count()) throw rt::EListError(index);
  return List[static_cast<std::size_t>(index)];
}

}  // namespace cat
