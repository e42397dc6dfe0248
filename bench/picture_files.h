#pragma once
// Picture files with distinct pseudo-random content, so that no layer of
// the system can share or compress what the conversion reads.

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// Writes `size` bytes (at least 4) to `path`: a JPEG start marker, bytes
// drawn from `seed`, a JPEG end marker. Throws std::runtime_error on failure.
void WritePictureFile(const std::string& path, std::size_t size, std::uint64_t seed);

}  // namespace bench
