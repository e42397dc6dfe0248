/*
 * Maps private anonymous pages and unmaps them with the same length.
 */
#include "runtime/page_buffer.h"

#include <sys/mman.h>

#include <new>

namespace rt {

TPageBuffer::TPageBuffer(std::size_t size) : Length(size) {
  // mmap refuses length zero; Bytes stays null and the destructor skips it.
  if (size == 0) return;
  void* bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (bytes == MAP_FAILED) throw std::bad_alloc();
  Bytes = static_cast<std::uint8_t*>(bytes);
}

TPageBuffer::~TPageBuffer() {
  if (Bytes != nullptr) munmap(Bytes, Length);
}

}  // namespace rt
