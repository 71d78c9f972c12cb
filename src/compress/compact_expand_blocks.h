#pragma once
// The compact expander's blocks with SSE2. It walks chunks of 1024 units of a compressed
// string in which no unit is 0x0000 (a scan found the first one further on, so every unit
// before it belongs to the string): a bitmap of the markers tells where the runs start, and
// literals are copied and runs unpacked a vector at a time, into an output with room to
// spare. Runs of a high byte other than 0 are also unpacked sixteen characters at a time for
// the caller's loop. Each helper writes what that loop would and returns how far it got; the
// loop does the rest, so without SSE2 the helpers do nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "compress/compact_format.h"
#include "compress/event_bits.h"
#include "compress/unit_blocks.h"
#include "talvekuni.h"
#include "text/ascii_runs.h"

namespace tvu::compress::compact {

// How far expand_blocks got in the input and in the output.
struct ExpandSteps {
  size_t read;
  size_t written;
};

namespace blocks {

// The expander's chunks: markers are looked for below expand_chunk_units; the literals'
// copies and the unpacking of a run that starts there read up to 136 units further; a chunk
// writes at most twice the units it reads, and 16 of scratch.
inline constexpr size_t expand_chunk_units = 1024;
inline constexpr size_t expand_chunk_reads = expand_chunk_units + 136;
inline constexpr size_t expand_chunk_room = 2 * expand_chunk_reads + 16;

}  // namespace blocks

#if TVU_TEXT_SSE2

// Unpacking: blocks of eight packed units of a run of the high byte `high` (not 0, whose
// packed units may hold the terminator of a cut string and are read one by one) to sixteen
// characters; `n` counts the packed units that may be taken, each with room for two
// characters. A block that would yield 0xFFFF is left to the caller.
inline size_t unpack_run_blocks(const unichar* in, size_t n, unichar* out, uint32_t high) {
  using namespace tvu::compress::blocks;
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

namespace blocks {

using namespace tvu::compress::blocks;

// Lanes that are 0x0000 or 0xFFFF, the characters no run may yield.
inline __m128i zero_or_marker(__m128i v) {
  const __m128i plus_one = _mm_add_epi16(v, _mm_set1_epi16(1));
  return _mm_cmpeq_epi16(_mm_and_si128(plus_one, _mm_set1_epi16(static_cast<short>(0xFFFE))),
                         _mm_setzero_si128());
}

// Expands one chunk from in[0], where an element starts, up to its end, or up to a run that
// yields 0x0000 or 0xFFFF, which the caller reports; returns how far it got.
inline ExpandSteps expand_chunk(const unichar* in, unichar* out) {
  constexpr size_t words = expand_chunk_units / 64;
  uint64_t markers[words];
  const __m128i marker_lanes = _mm_set1_epi16(-1);
  for (size_t j = 0; j < words; ++j) {
    uint64_t found = 0;
    for (size_t g = 0; g < 4; ++g) {
      const unichar* at = in + 64 * j + 16 * g;
      found |= bits::lane_bits(_mm_cmpeq_epi16(load(at), marker_lanes),
                               _mm_cmpeq_epi16(load(at + 8), marker_lanes))
               << (16 * g);
    }
    markers[j] = found;
  }
  const __m128i zero = _mm_setzero_si128();
  size_t p = 0;  // the units before p are expanded
  size_t w = 0;
  for (size_t j = 0; j < words; ++j) {
    for (uint64_t found = markers[j]; found != 0; found &= found - 1) {
      const size_t m = 64 * j + bits::lowest_set_bit(found);
      if (m < p) continue;  // a packed unit 0xFFFF of the run before
      copy_units<Stores::with_scratch>(out + w, in + p, m - p);
      w += m - p;
      const uint32_t head = in[m + 1];
      const uint32_t count = head & 0xFFu;
      const __m128i high = _mm_set1_epi16(static_cast<short>(head & 0xFF00u));
      // Only high bytes 0x00 and 0xFF can yield 0x0000 or 0xFFFF.
      const bool checked = head - 0x100u >= 0xFE00u;
      const unichar* packs = in + m + 2;
      uint32_t bad = 0;
      uint32_t k = 0;
      do {
        // The low bytes in order: the earlier of each unit is its high byte.
        const __m128i lows = swap_bytes(load(packs + k / 2));
        const __m128i first = _mm_or_si128(_mm_unpacklo_epi8(lows, zero), high);
        const __m128i second = _mm_or_si128(_mm_unpackhi_epi8(lows, zero), high);
        store(out + w + k, first);
        store(out + w + k + 8, second);
        if (checked) {
          const uint32_t in_run = (1u << std::min(count - k, 16u)) - 1;
          bad |= static_cast<uint32_t>(
                     bits::lane_bits(zero_or_marker(first), zero_or_marker(second))) &
                 in_run;
        }
        k += 16;
      } while (k < count);
      if (bad != 0) return ExpandSteps{m, w};
      w += count;
      p = m + 2 + (count + 1) / 2;
    }
  }
  if (p < expand_chunk_units) {
    copy_units<Stores::with_scratch>(out + w, in + p, expand_chunk_units - p);
    w += expand_chunk_units - p;
    p = expand_chunk_units;
  }
  return ExpandSteps{p, w};
}

}  // namespace blocks

// Expands from in[0], where an element starts, while a chunk may be read (no unit of
// in[0..readable) is 0x0000) and written.
inline ExpandSteps expand_blocks(const unichar* in, size_t readable, unichar* out, size_t room) {
  using namespace blocks;
  size_t r = 0;
  size_t w = 0;
  while (readable - r >= expand_chunk_reads && room - w >= expand_chunk_room) {
    const ExpandSteps chunk = expand_chunk(in + r, out + w);
    r += chunk.read;
    w += chunk.written;
    if (chunk.read < expand_chunk_units) break;
  }
  return ExpandSteps{r, w};
}

#else

inline size_t unpack_run_blocks(const unichar*, size_t, unichar*, uint32_t) { return 0; }
inline ExpandSteps expand_blocks(const unichar*, size_t, unichar*, size_t) { return {0, 0}; }

#endif

}  // namespace tvu::compress::compact
