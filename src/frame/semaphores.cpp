#include "frame/semaphores.h"

#include <atomic>

#include "talvekuni.h"

namespace tvu::frame {
namespace {

constexpr int semaphore_count = 4;

struct SemaphoreCallbacks {
  unisem_CreateFn create;
  unisem_DestroyFn destroy;
  unisem_LockFn lock;
  unisem_OtherFn fourth;  // kept, never called
  unisem_UnlockFn unlock;
  std::atomic<int32_t> registered;
  std::atomic<int32_t> cleaned_up;
  std::atomic<int32_t> unlocked_use;
  int32_t words[semaphore_count];
};

constinit SemaphoreCallbacks callbacks{nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, {}};

// Destroys the first `count` semaphores in the order they were made.
void destroy_first(int count) {
  for (int i = 0; i < count; ++i) callbacks.destroy(callbacks.words[i]);
}

template <class Routine>
int32_t run_lock_routine(Semaphore semaphore, Routine routine) {
  if (callbacks.cleaned_up.load(std::memory_order_acquire) != 0) return 0;
  if (callbacks.registered.load(std::memory_order_acquire) != 0)
    return routine(callbacks.words[static_cast<uint32_t>(semaphore)]);
  callbacks.unlocked_use.store(1, std::memory_order_relaxed);
  return 1;
}

}  // namespace

int32_t lock(Semaphore semaphore) {
  return run_lock_routine(semaphore, [](int32_t word) { return callbacks.lock(word); });
}

void unlock(Semaphore semaphore) {
  run_lock_routine(semaphore, [](int32_t word) { return callbacks.unlock(word); });
}

}  // namespace tvu::frame

extern "C" TVU_API int32_t TVU_CALL unisem_RegisterCallbacks(unisem_CreateFn create,
                                                             unisem_DestroyFn destroy,
                                                             unisem_LockFn lock,
                                                             unisem_OtherFn fourth,
                                                             unisem_UnlockFn unlock) {
  using tvu::frame::callbacks;
  if (callbacks.cleaned_up.load() != 0 || callbacks.registered.load() != 0 ||
      callbacks.unlocked_use.load() != 0)
    return 0;
  if (create == nullptr || destroy == nullptr || lock == nullptr || fourth == nullptr ||
      unlock == nullptr)
    return 0;
  callbacks.create = create;
  callbacks.destroy = destroy;
  callbacks.lock = lock;
  callbacks.fourth = fourth;
  callbacks.unlock = unlock;
  for (int i = 0; i < tvu::frame::semaphore_count; ++i) {
    if (create(&callbacks.words[i]) != 1) {
      tvu::frame::destroy_first(i);
      return 0;
    }
  }
  callbacks.registered.store(1, std::memory_order_release);
  return 1;
}

extern "C" TVU_API void TVU_CALL unisem_Cleanup(void) {
  using tvu::frame::callbacks;
  if (callbacks.registered.load() != 1 || callbacks.unlocked_use.load() != 0 ||
      callbacks.cleaned_up.load() != 0)
    return;
  tvu::frame::destroy_first(tvu::frame::semaphore_count);
  callbacks.cleaned_up.store(1, std::memory_order_release);
}
