#include "platform/heap.h"

#include <windows.h>

namespace tvu::platform {
// The process heap. A zero-byte request still yields a distinct block, so that null always
// means failure; like realloc, a reallocation of null allocates (HeapReAlloc refuses null).
void* heap_allocate(uint32_t size) { return HeapAlloc(GetProcessHeap(), 0, size == 0 ? 1 : size); }
void* heap_reallocate(void* block, uint32_t size) {
  if (block == nullptr) return heap_allocate(size);
  return HeapReAlloc(GetProcessHeap(), 0, block, size == 0 ? 1 : size);
}
void heap_free(void* block) {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}
}  // namespace tvu::platform
