#pragma once
// Compact-form blocks with SSE2: literals and short runs found and written from windows of
// 25 units, long runs packed and unpacked sixteen characters at a time. Each helper stays
// inside the counts it is given, writes exactly what the caller's unit-by-unit loop would
// and returns how far it got; the loop does the rest, so without SSE2 the helpers do nothing.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "compress/compact_format.h"
#include "compress/unit_blocks.h"
#include "talvekuni.h"
#include "text/ascii_runs.h"

namespace tvu::compress::compact {

// How far compress_blocks got in the input and in the output.
struct BlockSteps {
  size_t read;
  size_t written;
};

#if TVU_TEXT_SSE2

namespace blocks {

using namespace tvu::compress::blocks;

// One bit per unit k of in[0..8): set when units k and k + 1 share their high byte.
inline uint32_t same_high_as_next(const unichar* in) {
  const __m128i here = _mm_srli_epi16(load(in), 8);
  const __m128i next = _mm_srli_epi16(load(in + 1), 8);
  const __m128i same = _mm_cmpeq_epi16(here, next);
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(same, same))) & 0xFFu;
}

// Packs the low bytes of the sixteen units a:b two to a unit, the earlier one high.
inline __m128i pack_low_bytes(__m128i a, __m128i b) {
  const __m128i low_byte = _mm_set1_epi16(0xFF);
  return swap_bytes(_mm_packus_epi16(_mm_and_si128(a, low_byte), _mm_and_si128(b, low_byte)));
}

}  // namespace blocks

// Compresses from in[0], where a group of units starts, as far as windows of 25 units
// decide: sixteen literals when no six units in a row from a position among them share
// their high byte; else the literals up to the stretch of one high byte that holds the
// first such six (literals end only where the high byte changes), and that stretch as a run
// when it ends inside the window. Stops where fewer than 48 units may be read or 40 written,
// or before a stretch that reaches the end of the window (a long run, left to the caller).
// For in place, every unit is read before the output unit at its place is written.
inline BlockSteps compress_blocks(const unichar* in, size_t readable, unichar* out, size_t room) {
  using namespace blocks;
  size_t r = 0;
  size_t w = 0;
  while (readable - r >= 48 && room - w >= 40) {
    const unichar* at = in + r;
    // Bit k of `same`: units k and k + 1 share their high byte (k < 24); bit k of `six`:
    // units k..k+5 do (k < 16).
    const uint32_t same =
        same_high_as_next(at) | same_high_as_next(at + 8) << 8 | same_high_as_next(at + 16) << 16;
    const uint32_t six = (same & same >> 1 & same >> 2 & same >> 3 & same >> 4) & 0xFFFFu;
    const __m128i a = load(at);
    const __m128i b = load(at + 8);
    if (six == 0) {
      store(out + w, a);
      store(out + w + 8, b);
      r += 16;
      w += 16;
      continue;
    }
    const uint32_t changes = ~same & ((1u << std::countr_zero(six)) - 1);
    const size_t literals = changes == 0 ? 0 : static_cast<size_t>(32 - std::countl_zero(changes));
    const size_t length = 1 + static_cast<size_t>(std::countr_one(same >> literals));
    text::store_unit_prefix(out + w, a, b, literals);
    r += literals;
    w += literals;
    if (literals + length >= 25) break;
    const unichar* run = in + r;
    const __m128i first = pack_low_bytes(load(run), load(run + 8));
    const __m128i second = pack_low_bytes(load(run + 16), load(run + 24));
    const uint32_t last = run[length - 1];
    const uint32_t high = high_byte(last);
    out[w] = marker;
    out[w + 1] = static_cast<unichar>(header(high, static_cast<uint32_t>(length)));
    text::store_unit_prefix(out + w + 2, first, second, (length + 1) / 2);
    if (length % 2 != 0) out[w + 2 + length / 2] = packed(last, 0);
    r += length;
    w += 2 + (length + 1) / 2;
  }
  return BlockSteps{r, w};
}

// Run blocks: sixteen units of the high byte `high`, packed into eight units at out; `n`
// counts the units that may be taken. For in place, both blocks are read before out is
// written.
inline size_t pack_run_blocks(const unichar* in, size_t n, unichar* out, uint32_t high) {
  using namespace blocks;
  const __m128i high_lanes = _mm_set1_epi16(static_cast<short>(high));
  size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i a = load(in + i);
    const __m128i b = load(in + i + 8);
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi16(_mm_srli_epi16(a, 8), high_lanes),
                                       _mm_cmpeq_epi16(_mm_srli_epi16(b, 8), high_lanes));
    if (_mm_movemask_epi8(same) != 0xFFFF) break;
    store(out + i / 2, pack_low_bytes(a, b));
  }
  return i;
}

// Unpacking: blocks of eight packed units of a run of the high byte `high` (not 0, whose
// packed units may hold the terminator of a cut string and are read one by one) to sixteen
// characters; `n` counts the packed units that may be taken, each with room for two
// characters. A block that would yield 0xFFFF is left to the caller.
inline size_t unpack_run_blocks(const unichar* in, size_t n, unichar* out, uint32_t high) {
  using namespace blocks;
  const __m128i high_lanes = _mm_set1_epi16(static_cast<short>(high << 8));
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; n - i >= 8; i += 8) {
    // The low bytes in order: the earlier of each unit is its high byte.
    const __m128i lows = swap_bytes(load(in + i));
    if (high == 0xFF && _mm_movemask_epi8(_mm_cmpeq_epi8(lows, _mm_set1_epi8(-1))) != 0) break;
    store(out + 2 * i, _mm_or_si128(_mm_unpacklo_epi8(lows, zero), high_lanes));
    store(out + 2 * i + 8, _mm_or_si128(_mm_unpackhi_epi8(lows, zero), high_lanes));
  }
  return i;
}

#else

inline BlockSteps compress_blocks(const unichar*, size_t, unichar*, size_t) { return {0, 0}; }
inline size_t pack_run_blocks(const unichar*, size_t, unichar*, uint32_t) { return 0; }
inline size_t unpack_run_blocks(const unichar*, size_t, unichar*, uint32_t) { return 0; }

#endif

}  // namespace tvu::compress::compact
