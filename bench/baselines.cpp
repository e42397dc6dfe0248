/*
 * Does the bare file work that the benchmarked operations are timed against: whole files are read,
 * written and copied with system calls. The size is asked of the open file, and exactly that many
 * bytes are then transferred in full. Functions that take a TReadyBuffer reuse memory touched
 * beforehand, while the other readers allocate as they go and carry that cost in their time. The
 * functions that write end with a sync, so that time is counted too.
 */
#include "bench/baselines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "bench/system_calls.h"

namespace bench {

// A size of 0 still allocates one byte, while Size() goes on reporting 0.
TReadyBuffer::TReadyBuffer(std::size_t size)
    : Bytes(new std::uint8_t[std::max<std::size_t>(size, 1)]), ByteCount(size) {
  // new[] leaves the bytes unset, so without this write the page faults would fall into the first
  // read.
  std::memset(Bytes.get(), 0x5A, ByteCount);
}

void ReadWholeFileInto(const std::string& path, const TReadyBuffer& buffer) {
  const TFileHandle file = OpenForReading(path);
  const auto size = static_cast<std::size_t>(FileSize(file.Fd));
  if (size > buffer.Size()) throw std::runtime_error(path + " is larger than the buffer made for it");
  ReadFully(file.Fd, buffer.Data(), size);
}

void CopyFileAndSync(const std::string& source, const std::string& target, const TReadyBuffer& buffer) {
  const TFileHandle in = OpenForReading(source);
  const TFileHandle out = CreateFile(target);
  for (auto left = static_cast<std::size_t>(FileSize(in.Fd)); left > 0;) {
    // The last chunk is the remainder: 2.5 MiB through a 1 MiB buffer goes as 1, 1 and 0.5 MiB.
    // The buffer must not be empty, since the loop ends only by subtracting chunks.
    const std::size_t chunk = std::min(left, buffer.Size());
    ReadFully(in.Fd, buffer.Data(), chunk);
    WriteFully(out.Fd, buffer.Data(), chunk);
    left -= chunk;
  }
  SyncFile(out.Fd);
}

std::int64_t ReadWholeFile(const std::string& path) {
  const TFileHandle file = OpenForReading(path);
  const std::int64_t size = FileSize(file.Fd);
  // Not zero-filled: the read itself is what touches the memory.
  const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[static_cast<std::size_t>(size)]);
  ReadFully(file.Fd, bytes.get(), static_cast<std::size_t>(size));
  return size;
}

void WriteAndSync(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const TFileHandle file = CreateFile(path);
  WriteFully(file.Fd, bytes.data(), bytes.size());
  SyncFile(file.Fd);
}

std::int64_t CopyPicturesInto(const std::vector<std::string>& pictures, const std::string& target) {
  const TFileHandle out = CreateFile(target);
  std::vector<std::uint8_t> buffer;
  std::int64_t copied = 0;
  for (const std::string& picture : pictures) {
    const TFileHandle in = OpenForReading(picture);
    const auto size = static_cast<std::size_t>(FileSize(in.Fd));
    // The buffer only grows: pictures of 3, 5 and 4 KiB resize it twice. After the third it still
    // ends in bytes of the second, so the calls below must use size, not buffer.size().
    if (buffer.size() < size) buffer.resize(size);
    ReadFully(in.Fd, buffer.data(), size);
    WriteFully(out.Fd, buffer.data(), size);
    copied += static_cast<std::int64_t>(size);
  }
  SyncFile(out.Fd);
  return copied;
}

std::int64_t CopyPicturesHeldInto(const std::vector<std::string>& pictures, const std::string& target) {
  struct THeldPicture {
    std::unique_ptr<std::uint8_t[]> Bytes;
    std::size_t Size;
  };
  std::vector<THeldPicture> held;
  held.reserve(pictures.size());
  for (const std::string& picture : pictures) {
    const TFileHandle in = OpenForReading(picture);
    const auto size = static_cast<std::size_t>(FileSize(in.Fd));
    // This new[] leaves the memory unset, whereas the vector in CopyPicturesInto zero-fills what
    // it adds.
    held.push_back({std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size});
    ReadFully(in.Fd, held.back().Bytes.get(), size);
  }
  const TFileHandle out = CreateFile(target);
  std::int64_t copied = 0;
  for (const THeldPicture& picture : held) {
    WriteFully(out.Fd, picture.Bytes.get(), picture.Size);
    copied += static_cast<std::int64_t>(picture.Size);
  }
  SyncFile(out.Fd);
  return copied;
}

void WarmFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) ReadWholeFile(path);
}

}  // namespace bench
