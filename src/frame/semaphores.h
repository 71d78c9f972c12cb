#pragma once
#include <cstdint>

// The four process-wide semaphores, in the order they are made. Each guards one shared
// structure; where two are held, message_cache is taken before message_file.
namespace tvu::frame {

enum class Semaphore : uint32_t { conversion_cache, message_cache, message_file, sort_table_cache };

// The host's routines take the semaphores when they were registered before the first lock;
// otherwise the library's own mutexes do (platform/mutex.h), for the life of the process.
// 1 when the guarded structure may be used, 0 when it may not (after cleanup, or when the
// host's routine did not take the semaphore). Each unlock gives back a lock its thread took.
int32_t lock(Semaphore semaphore);
void unlock(Semaphore semaphore);

// Holds a semaphore for a scope; check taken() before touching the structure.
class ScopedLock {
 public:
  explicit ScopedLock(Semaphore semaphore) : semaphore_(semaphore), taken_(lock(semaphore) == 1) {}
  ~ScopedLock() {
    if (taken_) unlock(semaphore_);
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  bool taken() const { return taken_; }

 private:
  Semaphore semaphore_;
  bool taken_;
};

}  // namespace tvu::frame
