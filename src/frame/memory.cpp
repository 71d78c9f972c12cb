#include "frame/memory.h"

#include <atomic>

#include "platform/heap.h"
#include "talvekuni.h"

namespace tvu::frame {
namespace {

struct MemoryCallbacks {
  unimem_AllocateFn allocate;
  unimem_ReallocateFn reallocate;
  unimem_FreeFn release;
  std::atomic<int32_t> registered;
  std::atomic<int32_t> allocation_seen;
};

constinit MemoryCallbacks callbacks{nullptr, nullptr, nullptr, 0, 0};

}  // namespace

void* allocate(uint32_t size) {
  const bool registered = callbacks.registered.load(std::memory_order_acquire) != 0;
  callbacks.allocation_seen.store(1, std::memory_order_relaxed);
  return registered ? callbacks.allocate(size) : platform::heap_allocate(size);
}

void* reallocate(void* block, uint32_t size) {
  return callbacks.registered.load(std::memory_order_acquire) != 0
             ? callbacks.reallocate(block, size)
             : platform::heap_reallocate(block, size);
}

void release(void* block) {
  if (callbacks.registered.load(std::memory_order_acquire) != 0)
    callbacks.release(block);
  else
    platform::heap_free(block);
}

}  // namespace tvu::frame

extern "C" TVU_API void TVU_CALL unimem_RegisterCallbacks(unimem_AllocateFn allocate,
                                                          unimem_ReallocateFn reallocate,
                                                          unimem_FreeFn release) {
  using tvu::frame::callbacks;
  if (callbacks.registered.load() != 0 || callbacks.allocation_seen.load() != 0) return;
  if (allocate == nullptr || reallocate == nullptr || release == nullptr) return;
  callbacks.allocate = allocate;
  callbacks.reallocate = reallocate;
  callbacks.release = release;
  callbacks.registered.store(1, std::memory_order_release);
}
