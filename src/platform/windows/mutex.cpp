#include "platform/mutex.h"

#include <windows.h>

namespace tvu::platform {

// Slim reader/writer locks, taken exclusively: unlike critical sections they need no
// initialisation call (SRWLOCK_INIT is a null pointer), so a static one is ready at load,
// and like the POSIX mutexes they are not recursive.
static_assert(sizeof(SRWLOCK) == sizeof(void*), "an SRWLOCK is one pointer");

namespace {
PSRWLOCK native_lock(Mutex& mutex) { return reinterpret_cast<PSRWLOCK>(&mutex.native); }
}  // namespace

bool lock_mutex(Mutex& mutex) {
  AcquireSRWLockExclusive(native_lock(mutex));
  return true;
}

void unlock_mutex(Mutex& mutex) { ReleaseSRWLockExclusive(native_lock(mutex)); }

}  // namespace tvu::platform
