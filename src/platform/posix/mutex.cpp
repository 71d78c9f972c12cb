/*
 * Locks and unlocks the pthread mutex inside Mutex, reporting refused locks.
 */
#include "platform/mutex.h"

namespace tvu::platform {

bool lock_mutex(Mutex& mutex) { return pthread_mutex_lock(&mutex.native) == 0; }

void unlock_mutex(Mutex& mutex) { pthread_mutex_unlock(&mutex.native); }

}  // namespace tvu::platform
