#pragma once
// What the SSE2 block helpers of both formats share: unaligned loads and stores of sixteen
// bytes, the turn of every 16-bit lane's two bytes (the formats store values most
// significant byte first), and copies of units.
#include <cstddef>

#include "talvekuni.h"
#include "text/ascii_runs.h"

namespace tvu::compress {

// How a block helper stores: into an output with room to spare, whole vectors whose units
// past an element the next element overwrites; in place, only the element's units, each
// after the input units it is made of have been read.
enum class Stores { with_scratch, exact };

}  // namespace tvu::compress

#if TVU_TEXT_SSE2

namespace tvu::compress::blocks {

inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i swap_bytes(__m128i v) {
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

// Stores the first `count` (at most 8) units of v.
inline void store_first(unichar* out, __m128i v, size_t count) {
  if (count == 8) return store(out, v);
  text::store_unit_prefix(out, v, v, count);
}

// Copies in[0..n) to out: with scratch, sixteen units at a time, at least once.
template <Stores S>
inline void copy_units(unichar* out, const unichar* in, size_t n) {
  size_t k = 0;
  if constexpr (S == Stores::with_scratch) {
    do {
      store(out + k, load(in + k));
      store(out + k + 8, load(in + k + 8));
      k += 16;
    } while (k < n);
  } else {
    for (; n - k >= 16; k += 16) {
      const __m128i a = load(in + k);
      const __m128i b = load(in + k + 8);
      store(out + k, a);
      store(out + k + 8, b);
    }
    if (k < n) text::store_unit_prefix(out + k, load(in + k), load(in + k + 8), n - k);
  }
}

}  // namespace tvu::compress::blocks

#endif
