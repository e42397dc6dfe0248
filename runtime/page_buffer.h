#pragma once
// A large buffer of fresh memory straight from the system and given back
// to it whole when freed, for a file read into it. No huge pages: where
// the system compacts memory to make them, the first fault can stall for
// seconds. Fails with std::bad_alloc.

#include <cstddef>
#include <cstdint>

namespace rt {

class TPageBuffer {
public:
  explicit TPageBuffer(std::size_t size);
  ~TPageBuffer();
  TPageBuffer(const TPageBuffer&) = delete;
  TPageBuffer& operator=(const TPageBuffer&) = delete;

  std::uint8_t* Data() const { return Bytes; }
  std::size_t Size() const { return Length; }

private:
  std::uint8_t* Bytes = nullptr;
  std::size_t Length = 0;
};

}  // namespace rt
