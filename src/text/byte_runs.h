#pragma once
// What the runs of single bytes of every level share: the elements taken one at a time, at
// the start of a run up to the first aligned vector, inside the vector that ends it and after
// the last whole vector.
#include <cstddef>
#include <cstdint>

#include "text/kernels.h"

namespace tvu::text {

// Converts elements from the start while they are in `same` and `limit` allows; returns how
// many.
template <class In, class Out>
inline size_t convert_same(const In* in, size_t limit, Out* out, SameBytes same) {
  size_t i = 0;
  for (; i < limit && same.has(in[i]); ++i) out[i] = static_cast<Out>(in[i]);
  return i;
}

// Converts elements from the start while `limit` allows and each is below 0x100 and has a
// byte other than 0 in `map`; returns how many.
template <class In, class Out>
inline size_t convert_mapped(const In* in, size_t limit, Out* out, const uint8_t* map) {
  size_t i = 0;
  for (; i < limit; ++i) {
    const uint32_t element = in[i];
    if (element > 0xFF || map[element] == 0) break;
    out[i] = map[element];
  }
  return i;
}

// The number of elements before the first one that starts an aligned vector of
// `vector_bytes`, at most `limit`: the head that a level converts one at a time.
template <class In>
inline size_t head_before_vector(const In* in, size_t limit, size_t vector_bytes) {
  const auto misalignment = reinterpret_cast<uintptr_t>(in) % vector_bytes;
  const size_t head = misalignment == 0 ? 0 : (vector_bytes - misalignment) / sizeof(In);
  return head < limit ? head : limit;
}

// Converts the elements before the first one that starts an aligned vector of
// `vector_bytes` (at most `limit`) and sets `done` to their number; false when the run ends
// among them.
template <class In, class Out>
inline bool convert_head(const In* in, size_t limit, Out* out, SameBytes same,
                         size_t vector_bytes, size_t& done) {
  const size_t head = head_before_vector(in, limit, vector_bytes);
  done = convert_same(in, head, out, same);
  return done == head;
}

// How far the two ranges of `same` reach from their starts, as the vector checks take them:
// an element e is in `same` when e - 1 is below low_length or e - high_start below
// high_length.
struct SameRanges {
  uint32_t low_length;
  uint32_t high_start;
  uint32_t high_length;
};

constexpr SameRanges ranges_of(SameBytes same) {
  return {same.low_end, same.high_start & 0xFF, 0x100 - same.high_start};
}

}  // namespace tvu::text
