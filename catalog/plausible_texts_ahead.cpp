/*
 * Start queues batches and FirstImplausible answers them in the same order, waiting for the
 * thread's result or looking on the caller's own thread. One mutex guards the queue, Taken and
 * Stopping; one condition variable signals both new work and finished batches. Each
 * FirstImplausible needs an earlier Start not yet answered, since it reads the front of the queue
 * unchecked.
 */
#include "catalog/plausible_texts_ahead.h"

#include <utility>

#include "catalog/plausible_texts.h"
#include "runtime/helper_thread.h"

namespace cat {

TPlausibleTextsAhead::~TPlausibleTextsAhead() {
  {
    const std::lock_guard<std::mutex> lock(Shared);
    Stopping = true;
  }
  Changed.notify_all();
  if (Looker.joinable()) Looker.join();
}

void TPlausibleTextsAhead::Start(TRecords records, bool aside) {
  if (aside && !Failed && !Looker.joinable() &&
      !rt::StartHelperThread(Looker, ThreadName, [this] { LookAtBatches(); })) {
    Failed = true;
  }
  {
    const std::lock_guard<std::mutex> lock(Shared);
    Batches.push_back({std::move(records), aside && !Failed});
  }
  Changed.notify_all();
}

std::size_t TPlausibleTextsAhead::FirstImplausible() {
  std::unique_lock<std::mutex> lock(Shared);
  TBatch& oldest = Batches.front();
  std::size_t found = 0;
  if (oldest.Aside) {
    Changed.wait(lock, [&] { return oldest.Looked; });
    found = oldest.Found;
    // Taken counts from the front, so it drops with the batch popped below: of three batches with
    // Taken at 2, two remain and Taken is 1, still naming the same next batch.
    --Taken;
  } else {
    // The thread takes no batch after one that is not its own.
    lock.unlock();
    found = Look(oldest.Records);
    lock.lock();
  }
  Batches.pop_front();
  return found;
}

std::size_t TPlausibleTextsAhead::Look(const TRecords& records) const {
  const CatalogVersion version = Version;
  std::size_t index = 0;
  while (index < records.size() && PlausibleTexts(records[index], version)) ++index;
  return index;
}

void TPlausibleTextsAhead::LookAtBatches() {
  std::unique_lock<std::mutex> lock(Shared);
  while (true) {
    Changed.wait(lock, [&] { return Stopping || (Taken < Batches.size() && Batches[Taken].Aside); });
    if (Stopping) break;
    // Batches keeps its elements in place as it grows and as the answered ones leave it.
    TBatch& batch = Batches[Taken++];
    // The look runs unlocked so that Start can add batches meanwhile; the batch stays queued until
    // Looked is set.
    lock.unlock();
    const std::size_t found = Look(batch.Records);
    lock.lock();
    batch.Found = found;
    batch.Looked = true;
    Changed.notify_all();
  }
}

}  // namespace cat
