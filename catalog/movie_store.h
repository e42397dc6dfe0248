#pragma once
// What the movies of a list are made of: the bytes of the file they were
// read from, which their texts view, the blocks the movies are placed in,
// and the texts a load copied. Counted: the list holds it and so does every
// movie placed in it, so that a movie handed out keeps its texts after the
// list has gone, and the last one frees everything at once instead of
// movie by movie. Created unreferenced, as New creates.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "catalog/field_text.h"
#include "runtime/chunks_ahead.h"
#include "runtime/page_buffer.h"
#include "runtime/text_arena.h"

namespace cat {

class TMovieStore {
public:
  static TMovieStore* Create() { return new TMovieStore(); }
  TMovieStore(const TMovieStore&) = delete;
  TMovieStore& operator=(const TMovieStore&) = delete;

  void _AddRef() { Count.fetch_add(1, std::memory_order_relaxed); }
  void _Release() {
    if (Count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // Room for an object of `size` bytes, aligned for any type.
  void* Room(std::size_t size) { return Blocks.Allocate(size, alignof(std::max_align_t)); }
  // While the result lives, the blocks Room takes from are made, their
  // pages faulted in, by a thread of their own; null for a load of
  // `recordBytes` too small to place movies enough to be worth a thread.
  std::unique_ptr<rt::TChunksAhead> BlocksMadeAhead(std::size_t recordBytes);
  // `size` bytes for the file of catalog version `version` to be read into,
  // once per store.
  std::uint8_t* FileBytes(std::size_t size, int version);
  // Whether [`begin`, `begin` + `size`) lies in the file's bytes.
  bool InFile(const std::uint8_t* begin, std::size_t size) const {
    return File && begin >= File->Data() && size <= static_cast<std::size_t>(File->Data() + File->Size() - begin);
  }
  // Where the file's bytes end; null without them.
  const std::uint8_t* FileEnd() const { return File ? File->Data() + File->Size() : nullptr; }
  // The file's bytes; null and 0 before any were read into the store.
  const std::uint8_t* FileData() const { return File ? File->Data() : nullptr; }
  std::size_t FileSize() const { return File ? File->Size() : 0; }
  // The version of the file read into the store.
  int FileVersion() const { return Version; }
  // A view of a copy of `text`, which is shorter than 2 GiB.
  TFieldText Keep(std::string_view text);

private:
  TMovieStore() = default;
  ~TMovieStore() = default;

  std::atomic<std::int32_t> Count{0};
  std::unique_ptr<rt::TPageBuffer> File;
  int Version = 0;
  rt::TTextArena Blocks;
  rt::TTextArena Texts;
};

}  // namespace cat
