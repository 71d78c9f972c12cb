/*
 * Handles come from the frame allocator and go back to it; a failed allocation yields null, with
 * nothing copied.
 */
#include "convert/handle_memory.h"

#include "frame/memory.h"

namespace tvu::convert {

Converter* new_handle(const Converter& descriptor) {
  auto* handle = static_cast<Converter*>(frame::allocate(sizeof(Converter)));
  if (handle != nullptr) *handle = descriptor;
  return handle;
}

void free_handle(Converter* handle) { frame::release(handle); }

}  // namespace tvu::convert
