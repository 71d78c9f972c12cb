#pragma once
// Allocation of conversion handles.
#include "convert/converter.h"

namespace tvu::convert {

// A new handle holding a copy of `descriptor`; null when out of memory.
Converter* new_handle(const Converter& descriptor);
void free_handle(Converter* handle);

}  // namespace tvu::convert
