#pragma once
// Replaces the global allocation functions of a test program so that every
// request goes through HookedAllocate, which the program defines (to record
// sizes or to refuse large requests). Include in exactly one file per program.

#include <cstdlib>
#include <new>

void* HookedAllocate(std::size_t size);

void* operator new(std::size_t size) {
  if (void* block = HookedAllocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return HookedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return HookedAllocate(size); }
// Not inlined: the compiler would otherwise see free() meet operator new
// and warn of a mismatch that is the point here.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
