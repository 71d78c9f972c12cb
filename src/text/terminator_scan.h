#pragma once
// The first unit of a terminated UTF-16 string that is its terminator or one other unit,
// found sixteen bytes at a time with SSE2.
#include <cstddef>
#include <cstdint>

#include "talvekuni.h"

namespace tvu::text {

// The index of the first unit of s[0..limit) that is 0x0000 or `other`, or limit when there
// is none. With SSE2 the scan loads whole aligned blocks of sixteen bytes: a block that holds
// a unit the scan looks at lies in the same page as that unit, and no block after the one
// that holds the unit found (or s[limit - 1]) is read, so the scan touches no page that a
// unit at a time would not. Those loads may reach past the end of the string's own block of
// memory within that page, so the scan is kept out of the address sanitizer's view.
size_t find_terminator_or(const unichar* s, unichar other, size_t limit = SIZE_MAX);

}  // namespace tvu::text
