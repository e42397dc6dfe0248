/*
 * Declares a stream whose content is a vector that callers can also reach directly, with the
 * position kept apart from it.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/streams.h"

namespace rt {

// A growable in-memory stream.
class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}
  TMemoryStream(const void* data, std::size_t size);

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return Pos; }
  void SetPosition(std::int64_t position) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(Bytes.size()); }

  // May be resized from outside between calls: Read and Write look at its size afresh each time.
  std::vector<std::uint8_t> Bytes;

private:
  std::int64_t Pos = 0;
};

}  // namespace rt
