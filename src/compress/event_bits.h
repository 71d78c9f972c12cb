#pragma once
// Bitmaps with one bit per unit of a stretch of input (bit k in word k / 64, lowest first),
// which the block paths build with SSE2 and then walk: where an element starts (a run, a
// marker), and where the high byte changes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/ascii_runs.h"

#if TVU_TEXT_SSE2

namespace tvu::compress::bits {

// The bits of the words from bit `at` on: at least the 56 bits up to at + 55, from the
// words' bytes (x86 is little-endian).
inline uint64_t bits_from(const uint64_t* words, size_t at) {
  uint64_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(words) + at / 8, sizeof v);
  return v >> (at % 8);
}
inline constexpr uint64_t bits_from_valid = (uint64_t{1} << 56) - 1;

// The index of the lowest set bit of a word that has one: without the test for zero that
// std::countr_zero needs on plain x86-64.
inline unsigned lowest_set_bit(uint64_t nonzero) {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<unsigned>(__builtin_ctzll(nonzero));
#else
  return static_cast<unsigned>(std::countr_zero(nonzero));
#endif
}

// Sixteen lanes as bits: lane k of a and b's 8 + k.
inline uint64_t lane_bits(__m128i a, __m128i b) {
  return static_cast<uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
}

}  // namespace tvu::compress::bits

#endif
