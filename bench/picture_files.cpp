/*
 * Fills a buffer with seeded pseudo-random words, stamps the JPEG markers over both ends and
 * writes it out in one go.
 */
#include "bench/picture_files.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench/random_text.h"
#include "bench/system_calls.h"

namespace bench {

void WritePictureFile(const std::string& path, std::size_t size, std::uint64_t seed) {
  if (size < 4) throw std::runtime_error("picture size below 4 bytes");
  std::vector<std::uint8_t> bytes(size);
  TRandomText random(seed);
  for (std::size_t i = 0; i < size; i += sizeof(std::uint64_t)) {
    const std::uint64_t word = random.Next();
    // The last word may be cut: for 10 bytes the second copy takes only 2.
    std::memcpy(bytes.data() + i, &word, std::min(sizeof word, size - i));
  }
  // Two markers of 2 bytes each are why the size must be at least 4.
  bytes[0] = 0xFF;
  bytes[1] = 0xD8;
  bytes[size - 2] = 0xFF;
  bytes[size - 1] = 0xD9;
  const TFileHandle file = CreateFile(path);
  WriteFully(file.Fd, bytes.data(), bytes.size());
}

}  // namespace bench
