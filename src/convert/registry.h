#pragma once
// The built-in converter registry: one descriptor per character set the library knows, plus
// the generic descriptor for single-byte tables named by the caller.
#include <cstdint>

#include "convert/converter.h"

namespace tvu::convert {

// Id of the generic single-byte table descriptor.
constexpr int32_t generic_table_id = -2;
// Id of the UTF-8 descriptor.
constexpr int32_t utf8_id = -4;

// The descriptor for `charset_id` (aliases included) in *descriptor, 1; or
// UNIRC_CVT_NO_BUILTIN when the registry has none.
int32_t find_descriptor(int32_t charset_id, const Converter** descriptor);

// The generic single-byte table descriptor (id -2).
const Converter& generic_table_descriptor();

// All rows, in registry order (for tests and tools).
const Converter* registry_rows(uint32_t* count);

}  // namespace tvu::convert
