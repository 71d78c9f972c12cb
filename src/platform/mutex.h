#pragma once
// Process-internal locks, with which the library guards its shared structures when the host
// registers no semaphore routines of its own. A Mutex is constant-initialised, so a static one
// works from the first call on without a dynamic initialiser and is never destroyed. It is
// not recursive.
#ifndef _WIN32
#include <pthread.h>
#endif

namespace tvu::platform {

struct Mutex {
#ifdef _WIN32
  void* native = nullptr;  // a slim reader/writer lock: one pointer, all zero when unlocked
#else
  pthread_mutex_t native = PTHREAD_MUTEX_INITIALIZER;
#endif
};

// Waits for and takes the mutex; false when the system refused it.
bool lock_mutex(Mutex& mutex);
// Gives back a mutex that this thread holds.
void unlock_mutex(Mutex& mutex);

}  // namespace tvu::platform
