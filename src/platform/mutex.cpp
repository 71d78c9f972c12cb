#include "platform/mutex.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tvu::platform {

#ifdef _WIN32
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
#else
bool lock_mutex(Mutex& mutex) { return pthread_mutex_lock(&mutex.native) == 0; }

void unlock_mutex(Mutex& mutex) { pthread_mutex_unlock(&mutex.native); }
#endif

}  // namespace tvu::platform
