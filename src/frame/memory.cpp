#include "frame/memory.h"

#include <atomic>

#include "platform/heap.h"
#include "talvekuni.h"

namespace tvu::frame {
namespace {

// Whose heap the blocks come from. One word holds it, so that registration and the first
// allocation are each a single change of state: whichever comes first decides for the life
// of the process, and a block made by the process heap is never given to the host's routines.
enum class Heap : uint32_t {
  unregistered,  // nothing allocated yet: registration may still be accepted
  registering,   // a registration is storing the host's routines
  registered,    // every block comes from the host's routines
  process,       // allocated before any registration completed: the process heap, for good
};

struct MemoryCallbacks {
  // Written only by the registration that moved the state to `registering`, read only once
  // the state is `registered` (published by that move).
  unimem_AllocateFn allocate;
  unimem_ReallocateFn reallocate;
  unimem_FreeFn release;
  std::atomic<Heap> heap;
};

constinit MemoryCallbacks callbacks{nullptr, nullptr, nullptr, Heap::unregistered};

bool host_heap() { return callbacks.heap.load(std::memory_order_acquire) == Heap::registered; }

}  // namespace

// The first allocation closes the registration window, even when it fails; one under way
// loses to it.
void* allocate(uint32_t size) {
  Heap current = callbacks.heap.load(std::memory_order_acquire);
  while (current == Heap::unregistered || current == Heap::registering) {
    if (callbacks.heap.compare_exchange_weak(current, Heap::process, std::memory_order_acquire))
      current = Heap::process;
  }
  return current == Heap::registered ? callbacks.allocate(size) : platform::heap_allocate(size);
}

// Neither reallocating nor freeing closes the window.
void* reallocate(void* block, uint32_t size) {
  return host_heap() ? callbacks.reallocate(block, size) : platform::heap_reallocate(block, size);
}

void release(void* block) {
  if (host_heap())
    callbacks.release(block);
  else
    platform::heap_free(block);
}

}  // namespace tvu::frame

extern "C" TVU_API void TVU_CALL unimem_RegisterCallbacks(unimem_AllocateFn allocate,
                                                          unimem_ReallocateFn reallocate,
                                                          unimem_FreeFn release) {
  using tvu::frame::callbacks;
  using tvu::frame::Heap;
  if (allocate == nullptr || reallocate == nullptr || release == nullptr) return;
  // Refused once registered, after the first allocation, or while another registration is
  // under way.
  Heap expected = Heap::unregistered;
  if (!callbacks.heap.compare_exchange_strong(expected, Heap::registering,
                                              std::memory_order_acquire))
    return;
  callbacks.allocate = allocate;
  callbacks.reallocate = reallocate;
  callbacks.release = release;
  // An allocation that came meanwhile wins: the routines then stay unused.
  expected = Heap::registering;
  callbacks.heap.compare_exchange_strong(expected, Heap::registered, std::memory_order_release);
}
