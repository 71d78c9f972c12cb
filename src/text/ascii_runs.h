#pragma once
// Runs of characters moved between UTF-16 and UTF-8 many at a time: 16 units a step with
// SSE2 (always present on x86-64), a machine word a step (or one unit) elsewhere. Each
// helper says what it reads and writes; the widening and narrowing of ASCII runs stay
// inside the counts they are given.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "talvekuni.h"

// TVU_TEXT_PORTABLE builds the portable path on x86-64 too, so that it can be tested there.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(TVU_TEXT_PORTABLE)
#include <emmintrin.h>
#define TVU_TEXT_SSE2 1
#else
#define TVU_TEXT_SSE2 0
#endif

namespace tvu::text {

inline int lowest_set_bit(uint32_t mask) { return std::countr_zero(mask); }

#if TVU_TEXT_SSE2
// Stores the first `count` (below 16) units of lo:hi.
inline void store_unit_prefix(unichar* out, __m128i lo, __m128i hi, size_t count) {
  __m128i rest = lo;
  if (count >= 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lo);
    out += 8;
    count -= 8;
    rest = hi;
  }
  if (count >= 4) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), rest);
    out += 4;
    count -= 4;
    rest = _mm_srli_si128(rest, 8);
  }
  uint64_t units;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&units), rest);
  for (size_t k = 0; k < count; ++k) out[k] = static_cast<unichar>(units >> (16 * k));
}
#endif

// Widens the longest ASCII prefix of in[0..n) into out; returns its length.
inline size_t widen_ascii_prefix(const uint8_t* in, size_t n, unichar* out) {
  size_t i = 0;
#if TVU_TEXT_SSE2
  const __m128i zero = _mm_setzero_si128();
  while (n - i >= 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 16));
    if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) break;
    auto* o = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(o, _mm_unpacklo_epi8(a, zero));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi8(a, zero));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi8(b, zero));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi8(b, zero));
    i += 32;
  }
  while (n - i >= 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const auto wide = static_cast<uint32_t>(_mm_movemask_epi8(a));
    const __m128i lo = _mm_unpacklo_epi8(a, zero);
    const __m128i hi = _mm_unpackhi_epi8(a, zero);
    if (wide == 0) {
      auto* o = reinterpret_cast<__m128i*>(out + i);
      _mm_storeu_si128(o, lo);
      _mm_storeu_si128(o + 1, hi);
      i += 16;
      continue;
    }
    // Only the units before the first non-ASCII byte are written.
    const auto run = static_cast<size_t>(lowest_set_bit(wide));
    store_unit_prefix(out + i, lo, hi, run);
    return i + run;
  }
#endif
  while (n - i >= 8) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
    for (size_t k = 0; k < 8; ++k) out[i + k] = in[i + k];
    i += 8;
  }
  while (i < n && in[i] < 0x80) {
    out[i] = in[i];
    ++i;
  }
  return i;
}

// How far the ASCII helpers go: to the first non-ASCII element, or only over whole steps
// (sixteen units with SSE2, four elsewhere), leaving a shorter run to the caller.
enum AsciiExtent { ascii_to_end, ascii_whole_steps };

// Narrows the longest prefix of units below 0x80 of in[0..n) into out; returns its length.
inline size_t narrow_ascii_prefix(const unichar* in, size_t n, uint8_t* out,
                                  AsciiExtent extent = ascii_to_end) {
  size_t i = 0;
#if TVU_TEXT_SSE2
  const __m128i high_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  while (n - i >= 16) {
    const auto* p = reinterpret_cast<const __m128i*>(in + i);
    const __m128i a = _mm_loadu_si128(p);
    const __m128i b = _mm_loadu_si128(p + 1);
    // One mask bit per unit, set for the units below 0x80.
    const __m128i ascii_a = _mm_cmpeq_epi16(_mm_and_si128(a, high_bits), zero);
    const __m128i ascii_b = _mm_cmpeq_epi16(_mm_and_si128(b, high_bits), zero);
    const auto ascii = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(ascii_a, ascii_b)));
    if (ascii != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    i += 16;
  }
#else
  while (n - i >= 4) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    if ((word & 0xFF80FF80FF80FF80ull) != 0) break;
    for (size_t k = 0; k < 4; ++k) out[i + k] = static_cast<uint8_t>(in[i + k]);
    i += 4;
  }
#endif
  if (extent == ascii_whole_steps) return i;
  while (i < n && in[i] < 0x80) {
    out[i] = static_cast<uint8_t>(in[i]);
    ++i;
  }
  return i;
}

struct ShortUnits16 {
  uint32_t non_ascii;  // bit i set when unit i (of the first sixteen) is 0x80 or above
  bool below_800_x32;  // all of the thirty-two units are below 0x800
};

#if TVU_TEXT_SSE2

// Looks at the units in[0..32).
inline ShortUnits16 classify16(const unichar* in) {
  const auto* p = reinterpret_cast<const __m128i*>(in);
  const __m128i a = _mm_loadu_si128(p);
  const __m128i b = _mm_loadu_si128(p + 1);
  const __m128i c = _mm_loadu_si128(p + 2);
  const __m128i d = _mm_loadu_si128(p + 3);
  const __m128i zero = _mm_setzero_si128();
  const __m128i high7 = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i high5 = _mm_set1_epi16(static_cast<short>(0xF800));
  const __m128i ascii_a = _mm_cmpeq_epi16(_mm_and_si128(a, high7), zero);
  const __m128i ascii_b = _mm_cmpeq_epi16(_mm_and_si128(b, high7), zero);
  const auto ascii = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(ascii_a, ascii_b)));
  const __m128i all = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
  const bool short_units = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(all, high5), zero)) == 0xFFFF;
  return {~ascii & 0xFFFF, short_units};
}

// The sixteen ASCII units at in, as bytes at out.
inline uint8_t* narrow_ascii16(const unichar* in, uint8_t* out) {
  const auto* p = reinterpret_cast<const __m128i*>(in);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_packus_epi16(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)));
  return out + 16;
}

// Writes the UTF-8 form of the sixteen units at `in`, all below 0x800, whose units from
// 0x80 up are marked in `non_ascii`; returns the end of the output. Each ASCII run is
// stored sixteen bytes at a time, so up to sixteen bytes past the returned end are scratch:
// the caller provides that room and overwrites them. Reads in[0..32).
inline uint8_t* encode_below_800_x16(const unichar* in, uint32_t non_ascii, uint8_t* out) {
  uint32_t done = 0;
  while (non_ascii != 0) {
    const auto next = static_cast<uint32_t>(lowest_set_bit(non_ascii));
    non_ascii &= non_ascii - 1;
    narrow_ascii16(in + done, out);
    out += next - done;
    const uint32_t u = in[next];
    out[0] = static_cast<uint8_t>(0xC0 | u >> 6);
    out[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
    out += 2;
    done = next + 1;
  }
  narrow_ascii16(in + done, out);
  return out + (16 - done);
}
// Writes the three-byte forms of the eight units at `in` when all of them take three bytes
// (0x800..0xFFFD without surrogates): 25 bytes are stored, the last one scratch that the
// next character or the terminator overwrites. Otherwise writes nothing and gives false.
inline bool encode_three_byte_x8(const unichar* in, uint8_t* out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i top5 = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800)));
  const __m128i zero = _mm_setzero_si128();
  // Refused: units below 0x800, surrogates, and U+FFFE, U+FFFF (the only units above 0xFFFD).
  const __m128i refused = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi16(top5, zero),
                   _mm_cmpeq_epi16(top5, _mm_set1_epi16(static_cast<short>(0xD800)))),
      _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(1)), _mm_set1_epi16(-1)));
  if (_mm_movemask_epi8(refused) != 0) return false;
  alignas(16) uint32_t forms[8];
  const __m128i halves[2] = {_mm_unpacklo_epi16(v, zero), _mm_unpackhi_epi16(v, zero)};
  for (int h = 0; h < 2; ++h) {
    const __m128i x = halves[h];
    // Bytes E0|u>>12, 80|(u>>6 & 3F), 80|(u & 3F) in memory order in each 32-bit lane.
    const __m128i form = _mm_or_si128(
        _mm_or_si128(_mm_srli_epi32(x, 12), _mm_set1_epi32(0x8080E0)),
        _mm_or_si128(_mm_and_si128(_mm_slli_epi32(x, 2), _mm_set1_epi32(0x3F00)),
                     _mm_and_si128(_mm_slli_epi32(x, 16), _mm_set1_epi32(0x3F0000))));
    _mm_store_si128(reinterpret_cast<__m128i*>(forms + 4 * h), form);
  }
  for (int i = 0; i < 8; ++i) std::memcpy(out + 3 * i, forms + i, 4);
  return true;
}

#else
inline bool encode_three_byte_x8(const unichar*, uint8_t*) { return false; }

inline ShortUnits16 classify16(const unichar* in) {
  uint32_t non_ascii = 0;
  uint32_t all = 0;
  for (uint32_t i = 0; i < 32; ++i) {
    all |= in[i];
    if (i < 16 && in[i] >= 0x80) non_ascii |= 1u << i;
  }
  return {non_ascii, all < 0x800};
}

inline uint8_t* narrow_ascii16(const unichar* in, uint8_t* out) {
  for (size_t i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(in[i]);
  return out + 16;
}

// Writes exactly the UTF-8 form of the sixteen units at `in`, all below 0x800.
inline uint8_t* encode_below_800_x16(const unichar* in, uint32_t, uint8_t* out) {
  for (size_t i = 0; i < 16; ++i) {
    const uint32_t u = in[i];
    if (u < 0x80) {
      *out++ = static_cast<uint8_t>(u);
    } else {
      out[0] = static_cast<uint8_t>(0xC0 | u >> 6);
      out[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
      out += 2;
    }
  }
  return out;
}
#endif

}  // namespace tvu::text
