#pragma once
// String comparison under a collation handle.
#include <cstddef>
#include <cstdint>

#include "collate/collation_handle.h"

namespace tvu::collate {

// The result that says the first string sorts after the second because the second is a
// prefix of it (no secondary or tertiary difference before the second string ran out).
inline constexpr int32_t compare_prefix = 2;

// -1, 0, 1 or compare_prefix.
int32_t compare(const unisort_Handle& handle, const unichar* first, size_t first_length,
                const unichar* second, size_t second_length);
int32_t compare_terminated(const unisort_Handle& handle, const unichar* first,
                           const unichar* second);

}  // namespace tvu::collate
