#include "frame/semaphores.h"

#include <atomic>

#include "platform/mutex.h"
#include "talvekuni.h"

namespace tvu::frame {
namespace {

constexpr int semaphore_count = 4;

// Who guards the shared structures. One word holds it, so that registration, first use and
// cleanup are each a single change of state, and a lock and its unlock always run in the same
// mode: the internal mode is final, and the host's mode ends only in `cleaned`, where every
// lock and unlock fails without calling the host.
enum class Mode : uint32_t {
  unregistered,  // nothing used yet: registration may still be accepted
  registering,   // a registration is making the host's semaphores
  registered,    // every lock and unlock goes to the host's routines
  internal,      // used before any registration completed: the library's own mutexes, for good
  cleaned,       // the host's semaphores are destroyed: every lock and unlock fails
};

struct SemaphoreCallbacks {
  // Written only by the registration that moved the mode to `registering`, read only once
  // the mode is `registered` (published by that move).
  unisem_CreateFn create;
  unisem_DestroyFn destroy;
  unisem_LockFn lock;
  unisem_OtherFn fourth;  // kept, never called
  unisem_UnlockFn unlock;
  int32_t words[semaphore_count];
  std::atomic<Mode> mode;
};

constinit SemaphoreCallbacks callbacks{nullptr, nullptr, nullptr, nullptr, nullptr, {},
                                       Mode::unregistered};
constinit platform::Mutex internal_locks[semaphore_count]{};

// Destroys the first `count` semaphores in the order they were made.
void destroy_first(int count) {
  for (int i = 0; i < count; ++i) callbacks.destroy(callbacks.words[i]);
}

// The mode a lock or unlock runs in. A use before any registration has completed (a
// registration under way included, which then fails) makes the internal mode final: the
// unlocked-use rule. `first_use` tells whether this call made that move, so that no internal
// lock has been taken before it.
Mode mode_for_use(bool& first_use) {
  Mode current = callbacks.mode.load(std::memory_order_acquire);
  first_use = false;
  while (current == Mode::unregistered || current == Mode::registering) {
    if (callbacks.mode.compare_exchange_weak(current, Mode::internal,
                                             std::memory_order_acquire)) {
      first_use = true;
      return Mode::internal;
    }
  }
  return current;
}

}  // namespace

int32_t lock(Semaphore semaphore) {
  const auto index = static_cast<uint32_t>(semaphore);
  bool first_use;
  switch (mode_for_use(first_use)) {
    case Mode::registered:
      return callbacks.lock(callbacks.words[index]);
    case Mode::internal:
      return platform::lock_mutex(internal_locks[index]) ? 1 : 0;
    default:
      return 0;
  }
}

void unlock(Semaphore semaphore) {
  const auto index = static_cast<uint32_t>(semaphore);
  bool first_use;
  switch (mode_for_use(first_use)) {
    case Mode::registered:
      callbacks.unlock(callbacks.words[index]);
      return;
    case Mode::internal:
      // An unlock that is the first use of all has no lock to give back.
      if (!first_use) platform::unlock_mutex(internal_locks[index]);
      return;
    default:
      return;
  }
}

}  // namespace tvu::frame

extern "C" TVU_API int32_t TVU_CALL unisem_RegisterCallbacks(unisem_CreateFn create,
                                                             unisem_DestroyFn destroy,
                                                             unisem_LockFn lock,
                                                             unisem_OtherFn fourth,
                                                             unisem_UnlockFn unlock) {
  using tvu::frame::callbacks;
  using tvu::frame::Mode;
  if (create == nullptr || destroy == nullptr || lock == nullptr || fourth == nullptr ||
      unlock == nullptr)
    return 0;
  // Refused once registered, used without routines, cleaned up, or while another
  // registration is under way.
  Mode expected = Mode::unregistered;
  if (!callbacks.mode.compare_exchange_strong(expected, Mode::registering,
                                              std::memory_order_acquire))
    return 0;
  callbacks.create = create;
  callbacks.destroy = destroy;
  callbacks.lock = lock;
  callbacks.fourth = fourth;
  callbacks.unlock = unlock;
  for (int i = 0; i < tvu::frame::semaphore_count; ++i) {
    if (create(&callbacks.words[i]) != 1) {
      tvu::frame::destroy_first(i);
      // Registration stays possible, unless a lock came meanwhile and made the internal
      // mode final.
      expected = Mode::registering;
      callbacks.mode.compare_exchange_strong(expected, Mode::unregistered,
                                             std::memory_order_release);
      return 0;
    }
  }
  expected = Mode::registering;
  if (callbacks.mode.compare_exchange_strong(expected, Mode::registered,
                                             std::memory_order_release))
    return 1;
  // A lock ran while the semaphores were being made: it came first, so the library keeps
  // its own locks and what was made is destroyed again.
  tvu::frame::destroy_first(tvu::frame::semaphore_count);
  return 0;
}

extern "C" TVU_API void TVU_CALL unisem_Cleanup(void) {
  using tvu::frame::callbacks;
  using tvu::frame::Mode;
  // Only a registration that was accepted has semaphores to destroy, and only once.
  Mode expected = Mode::registered;
  if (!callbacks.mode.compare_exchange_strong(expected, Mode::cleaned,
                                              std::memory_order_acq_rel))
    return;
  tvu::frame::destroy_first(tvu::frame::semaphore_count);
}
