#pragma once
// What the SSE2 block helpers of both formats share: unaligned loads and stores of sixteen
// bytes, and the turn of every 16-bit lane's two bytes (the formats store values most
// significant byte first).
#include "text/ascii_runs.h"

#if TVU_TEXT_SSE2

namespace tvu::compress::blocks {

inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i swap_bytes(__m128i v) {
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

}  // namespace tvu::compress::blocks

#endif
