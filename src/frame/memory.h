#pragma once
#include <cstdint>

// Every allocation of the library goes through these three, so that host memory routines,
// once registered, see every block.
namespace tvu::frame {

void* allocate(uint32_t size);
void* reallocate(void* block, uint32_t size);
void release(void* block);

// Typed helpers over allocate: a block of `count` objects of T (uninitialised), null on
// failure or when the byte size overflows 32 bits.
template <class T>
T* allocate_array(uint32_t count) {
  if (count > UINT32_MAX / sizeof(T)) return nullptr;
  return static_cast<T*>(allocate(static_cast<uint32_t>(count * sizeof(T))));
}

}  // namespace tvu::frame
