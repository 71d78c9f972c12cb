#pragma once
#include <cstdint>

// The process heap, used when the host registers no memory routines.
namespace tvu::platform {
void* heap_allocate(uint32_t size);
void* heap_reallocate(void* block, uint32_t size);
void heap_free(void* block);
}  // namespace tvu::platform
