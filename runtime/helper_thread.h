#pragma once
// A thread started to help the one that starts it with work that the
// starter could also do itself. It takes no signal, so that an interrupt
// reaches the thread that stops the run and interrupts its waits there, and
// it bears its name from the start, however late it first runs, so that
// the system lists it by that name as soon as it exists.

#include <signal.h>

#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace rt {

// Blocks every signal of the calling thread while it lives.
class TSignalsHeld {
public:
  TSignalsHeld();
  ~TSignalsHeld();
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
  sigset_t Before{};
};

// Gives the thread `name` (15 bytes at most, as the system keeps them).
void NameThread(std::thread& thread, const char* name);

// Starts `work` on a thread of its own, put in `slot`, which holds none;
// false, and `slot` left empty, where the system cannot start one (no
// thread, or no memory for it): the work is then the starter's.
template <typename TWork>
bool StartHelperThread(std::thread& slot, const char* name, TWork&& work) {
  const TSignalsHeld held;
  try {
    slot = std::thread(std::forward<TWork>(work));
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  NameThread(slot, name);
  return true;
}

// The same, the thread added to `threads`.
template <typename TWork>
bool StartHelperThread(std::vector<std::thread>& threads, const char* name, TWork&& work) {
  const TSignalsHeld held;
  try {
    // Made in place: where there is no room for it, no thread is started.
    threads.emplace_back(std::forward<TWork>(work));
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  NameThread(threads.back(), name);
  return true;
}

}  // namespace rt
