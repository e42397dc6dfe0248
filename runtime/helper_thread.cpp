/*
 * Blocks the calling thread's signals and later restores its earlier mask; a thread started in
 * between inherits the blocked one.
 */
#include "runtime/helper_thread.h"

#include <pthread.h>

namespace rt {

TSignalsHeld::TSignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &Before);
}

TSignalsHeld::~TSignalsHeld() { pthread_sigmask(SIG_SETMASK, &Before, nullptr); }

void NameThread(std::thread& thread, const char* name) { pthread_setname_np(thread.native_handle(), name); }

}  // namespace rt
