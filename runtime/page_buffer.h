#pragma once
// A large buffer of fresh memory straight from the system, in huge pages
// where it grants them: a file read into it whole costs far fewer page
// faults than in memory from the allocator. Not zeroed beyond what the
// system gives; fails with std::bad_alloc.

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
