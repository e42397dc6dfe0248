#pragma once
// Where a movie's numbers and texts are read from, in eight bytes: the
// record it was read from, in its store's file, or its own copy of them
// all, made when one is set or read from elsewhere, which keeps the
// record's address for a save to compare with.

#include <cstdint>
#include <memory>

#include "catalog/record_fields.h"

namespace cat {

class TRecordOrEdits {
public:
  TRecordOrEdits() noexcept = default;
  TRecordOrEdits(const TRecordOrEdits&) = delete;
  TRecordOrEdits& operator=(const TRecordOrEdits&) = delete;
  ~TRecordOrEdits() {
    if (HasEdits()) delete EditsBlock();
  }

  // Where the record read starts in the store's file; null when none was.
  const std::uint8_t* Record() const {
    if (HasEdits()) return EditsBlock()->Record;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): without the mark the bits are the record's address
    return reinterpret_cast<const std::uint8_t*>(Bits);
  }
  void SetRecord(const std::uint8_t* record) {
    if (HasEdits()) {
      EditsBlock()->Record = record;
    } else {
      Bits = reinterpret_cast<std::uintptr_t>(record);
    }
  }
  // The movie's own copy; null until one was made.
  TRecordFields* Edits() const { return HasEdits() ? &EditsBlock()->Fields : nullptr; }
  // `fields` as the movie's own copy, where it has none yet.
  TRecordFields& MakeEdits(TRecordFields fields) {
    if (!HasEdits()) {
      auto block = std::make_unique<TEditsBlock>(TEditsBlock{std::move(fields), Record()});
      Bits = reinterpret_cast<std::uintptr_t>(block.release()) | EditsBit;
    }
    return EditsBlock()->Fields;
  }

private:
  struct TEditsBlock {
    TRecordFields Fields;
    const std::uint8_t* Record;
  };
  // The copy is marked in the top bit, above every address a process is
  // given.
  static constexpr std::uintptr_t EditsBit = std::uintptr_t{1} << 63;
  static_assert(sizeof(std::uintptr_t) == 8, "the mark needs 64-bit addresses");

  bool HasEdits() const { return (Bits & EditsBit) != 0; }
  TEditsBlock* EditsBlock() const {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the mark is the address's top bit
    return reinterpret_cast<TEditsBlock*>(Bits & ~EditsBit);
  }

  std::uintptr_t Bits = 0;
};

}  // namespace cat
