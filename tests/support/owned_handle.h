#pragma once
// A handle of the C interface that frees itself with the handle kind's free function.
#include <cstdint>

#include "talvekuni.h"

template <class T, int32_t(TVU_CALL* free_handle)(T*)>
struct OwnedHandle {
  T* handle = nullptr;
  OwnedHandle() = default;
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() {
    if (handle != nullptr) free_handle(handle);
  }
  T** out() { return &handle; }
  // Frees the handle now; the free function's result.
  int32_t free() {
    const int32_t result = free_handle(handle);
    handle = nullptr;
    return result;
  }
  T* operator->() const { return handle; }
  operator T*() const { return handle; }
};
