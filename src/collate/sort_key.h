#pragma once
// Sort keys: the weights of a string's elements in order, then, when the tie-break is on and
// the string has ignorable elements, the separator and a word for each of them.
#include <cstdint>

#include "collate/collation_handle.h"

namespace tvu::collate {

// Ends a key's weights part; the tail follows it.
inline constexpr Weight key_separator = 3;

// A tail word: the element's index (modulo 65536) and its first code unit.
constexpr uint32_t tail_index(uint32_t word) { return word >> 16; }
constexpr uint32_t tail_unit(uint32_t word) { return word & 0xFFFFu; }

// Writes the key of [s, end) into key (capacity words) and its length to *length; -703 when
// it needs more than capacity words (then *length is 0 and nothing is written past key).
int32_t construct_key(const unisort_Handle& handle, const unichar* s, const unichar* end,
                      Weight* key, uint32_t capacity, uint32_t* length);

// The number of words construct_key writes for [s, end).
uint32_t key_size(const unisort_Handle& handle, const unichar* s, const unichar* end);

// The number of words before a key's first separator (all of them when it has none).
uint32_t weights_part(const Weight* key, uint32_t length);

}  // namespace tvu::collate
