#pragma once
// The standard texts of batches of records looked at (PlausibleTexts) on a
// thread of its own while the load that read them reads on: looking at
// every byte of every text costs a load about a third as much again as
// reading the records, and nothing it decides is needed before the records
// after them are read anyway.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "catalog/signatures.h"

namespace cat {

class TPlausibleTextsAhead {
public:
  // The name of the thread that looks, as the system lists it.
  static constexpr const char* ThreadName = "texts-ahead";
  using TRecords = std::vector<std::span<const std::uint8_t>>;

  // For records of catalog version `version`. No thread is started before
  // the first batch that is to be looked at aside.
  explicit TPlausibleTextsAhead(CatalogVersion version) : Version(version) {}
  // Waits for the batch being looked at, if any, and ends the thread.
  ~TPlausibleTextsAhead();
  TPlausibleTextsAhead(const TPlausibleTextsAhead&) = delete;
  TPlausibleTextsAhead& operator=(const TPlausibleTextsAhead&) = delete;

  // Adds `records`, whose bytes stay as they are until their batch is
  // answered, after the batches given before. With `aside`, they are looked
  // at on the thread; else, or where the system cannot start one, by
  // FirstImplausible.
  void Start(TRecords records, bool aside);
  // For the oldest batch not yet answered: the index of its first record
  // whose texts a strict read would refuse, or its size; waits for the
  // thread while it looks.
  std::size_t FirstImplausible();

private:
  struct TBatch {
    TRecords Records;
    bool Aside = false;
    bool Looked = false;
    std::size_t Found = 0;
  };

  std::size_t Look(const TRecords& records) const;
  void LookAtBatches();

  const CatalogVersion Version;
  std::mutex Shared;
  std::condition_variable Changed;
  std::deque<TBatch> Batches;  // not yet answered, oldest first
  std::size_t Taken = 0;       // of Batches, from the first: those the thread looks or looked at
  bool Stopping = false;
  bool Failed = false;  // no thread could be started
  std::thread Looker;
};

}  // namespace cat
