#pragma once
// A file descriptor closed when its owner goes, on every path.

#include <unistd.h>

#include <utility>

namespace rt {

class TOwnedHandle {
public:
  TOwnedHandle() = default;
  explicit TOwnedHandle(int handle) : Handle(handle) {}
  ~TOwnedHandle() {
    if (Handle >= 0) close(Handle);
  }
  TOwnedHandle(TOwnedHandle&& other) noexcept : Handle(std::exchange(other.Handle, -1)) {}
  TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
    std::swap(Handle, other.Handle);
    return *this;
  }

  int Get() const { return Handle; }
  bool Valid() const { return Handle >= 0; }
  // The caller owns it afterwards.
  int Release() { return std::exchange(Handle, -1); }

private:
  int Handle = -1;
};

}  // namespace rt
