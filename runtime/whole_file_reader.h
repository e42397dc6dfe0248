#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/streams.h"

namespace rt {

// A regular file opened to be read whole, unbuffered: one size query, then
// reads straight into the caller's storage, whole or in pieces as a copy
// (CopyFrom) asks for them. Opening never blocks on FIFOs or devices:
// anything but a regular file fails with EFOpenError carrying the system's
// text ("Is a directory") or "Not a regular file". Writing fails.
class TWholeFileReader : public TStream {
public:
  explicit TWholeFileReader(const std::string& fileName);
  // Takes over `handle`, open for reading on a regular file of `size` bytes.
  TWholeFileReader(int handle, std::int64_t size);
  ~TWholeFileReader() override;
  TWholeFileReader(const TWholeFileReader&) = delete;
  TWholeFileReader& operator=(const TWholeFileReader&) = delete;

  // Exactly `count` bytes from the start, or EReadError (the file shrank).
  void ReadAll(void* buffer, std::size_t count);

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return Pos; }
  void SetPosition(std::int64_t position) override;
  // The size seen at opening.
  std::int64_t Size() const override { return FileSize; }

  // Whether the first read had to wait for the disk: the file's start was
  // not in the page cache. Not where the system cannot tell.
  bool WaitedForDisk() const { return Waited; }

private:
  int Fd = -1;
  std::int64_t FileSize = 0;
  std::int64_t Pos = 0;
  bool TryCache = true;
  bool Waited = false;
};

}  // namespace rt
