#include "platform/heap.h"

#include <cstdlib>

namespace tvu::platform {
// A zero-byte request still yields a distinct block, so that null always means failure.
void* heap_allocate(uint32_t size) { return std::malloc(size == 0 ? 1 : size); }
void* heap_reallocate(void* block, uint32_t size) {
  return std::realloc(block, size == 0 ? 1 : size);
}
void heap_free(void* block) { std::free(block); }
}  // namespace tvu::platform
