#pragma once
// How many more allocations of the calling thread succeed before the rest
// fail with std::bad_alloc; -1 for no limit. Kept by the test program's
// allocation hook.

namespace support {

extern thread_local long AllocationsLeft;

}  // namespace support
