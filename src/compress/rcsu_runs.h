#pragma once
// RCSU elements sixteen bytes at a time with SSE2: the units that single-byte mode writes as
// one byte each, and Unicode-mode pairs, for the writer and the reader, and the scans the
// writer makes. Each run helper writes exactly the elements it takes (no scratch) and
// returns their number; the caller's element-by-element loop does the rest, so without SSE2
// the helpers take nothing.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compress/rcsu_format.h"
#include "compress/unit_blocks.h"
#include "talvekuni.h"
#include "text/ascii_runs.h"

namespace tvu::compress::rcsu {

// Units a byte block holds, and pairs a pair block.
inline constexpr size_t byte_block = 16;
inline constexpr size_t pair_block = 8;

#if TVU_TEXT_SSE2

namespace blocks {

using namespace tvu::compress::blocks;

inline __m128i units(uint32_t value) { return _mm_set1_epi16(static_cast<short>(value)); }

// Lanes where first <= unit < first + count, unsigned.
inline __m128i in_range(__m128i unit, uint32_t first, uint32_t count) {
  const __m128i flip = units(0x8000);
  return _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(unit, units(first)), flip),
                         units(count ^ 0x8000u));
}

// Lanes that define a window (private use), and lanes that are 0xFFFE or 0xFFFF.
inline __m128i definitions(__m128i value) {
  return _mm_cmpeq_epi16(_mm_and_si128(value, units(0xF000)), units(0xE000));
}
inline __m128i noncharacters(__m128i value) {
  return _mm_cmpeq_epi16(_mm_or_si128(value, units(1)), units(0xFFFF));
}

// The number of leading set lanes of a byte mask (16 lanes) or of a unit mask (8 lanes).
inline size_t leading_bytes(__m128i mask) {
  return static_cast<size_t>(std::countr_one(static_cast<uint32_t>(_mm_movemask_epi8(mask))));
}
inline size_t leading_units(__m128i mask) { return leading_bytes(mask) / 2; }

// Stores the first `count` (at most 16) bytes of v.
inline void store_bytes(uint8_t* out, __m128i v, size_t count) {
  if (count == 16) return store(out, v);
  if (count >= 8) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), v);
    out += 8;
    count -= 8;
    v = _mm_srli_si128(v, 8);
  }
  uint64_t bytes;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&bytes), v);
  for (const size_t piece : {size_t{4}, size_t{2}, size_t{1}}) {
    if (count < piece) continue;
    std::memcpy(out, &bytes, piece);  // the low bytes first, on x86
    out += piece;
    count -= piece;
    bytes >>= 8 * piece;
  }
}

// Stores the first `count` (at most 16) units of lo:hi.
inline void store_units(unichar* out, __m128i lo, __m128i hi, size_t count) {
  if (count < 16) return text::store_unit_prefix(out, lo, hi, count);
  store(out, lo);
  store(out + 8, hi);
}

}  // namespace blocks

// The windows the byte helpers take: above ASCII, and low enough that every byte of the
// window is a character (a window at 0xFF80 would reach 0xFFFE and 0xFFFF).
inline bool window_for_blocks(uint32_t window) {
  return window >= 0x80 && window + window_size - 1 <= largest_value;
}

// The run helpers' walk over whole blocks of `block` elements of n (elements of the input,
// each with its room in the output): at a fixed stride, so that the loads run ahead of the
// tests, while take(i) takes the whole block at i, then what it took of the first block it
// did not take whole. take(i) writes what it takes and returns how many elements that is.
template <class Take>
size_t run_of_blocks(size_t n, size_t block, Take take) {
  size_t i = 0;
  for (; n - i >= block; i += block) {
    const size_t taken = take(i);
    if (taken != block) return i + taken;
  }
  return i;
}

// Single-byte mode, writing: the leading units of in[0..n) that are ASCII 0x20..0x7F or in
// the window, as their bytes. `window_used` is set when any of them came from the window.
inline size_t encode_byte_run(const unichar* in, size_t n, uint8_t* out, uint32_t window,
                              bool& window_used) {
  using namespace blocks;
  if (!window_for_blocks(window)) return 0;
  const __m128i offset = units(window - 0x80);
  return run_of_blocks(n, byte_block, [&](size_t i) {
    const __m128i a = load(in + i);
    const __m128i b = load(in + i + 8);
    const __m128i window_a = in_range(a, window, window_size);
    const __m128i window_b = in_range(b, window, window_size);
    const __m128i taken = _mm_packs_epi16(_mm_or_si128(in_range(a, 0x20, 0x60), window_a),
                                          _mm_or_si128(in_range(b, 0x20, 0x60), window_b));
    const size_t count = leading_bytes(taken);
    store_bytes(out + i,
                _mm_packus_epi16(_mm_sub_epi16(a, _mm_and_si128(window_a, offset)),
                                 _mm_sub_epi16(b, _mm_and_si128(window_b, offset))),
                count);
    const auto from_window =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(window_a, window_b)));
    if ((from_window & ((1u << count) - 1)) != 0) window_used = true;
    return count;
  });
}

// Single-byte mode, reading: the leading bytes of in[0..n) that are 0x20..0xFF, as their
// characters.
inline size_t decode_byte_run(const uint8_t* in, size_t n, unichar* out, uint32_t window) {
  using namespace blocks;
  if (!window_for_blocks(window)) return 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i offset = units(window - 0x80);
  return run_of_blocks(n, byte_block, [&](size_t i) {
    const __m128i bytes = load(in + i);
    const size_t count =
        leading_bytes(_mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(0x20)), bytes));
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
    const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
    store_units(out + i, _mm_add_epi16(lo, _mm_and_si128(_mm_cmpgt_epi16(lo, units(0x7F)), offset)),
                _mm_add_epi16(hi, _mm_and_si128(_mm_cmpgt_epi16(hi, units(0x7F)), offset)), count);
    return count;
  });
}

// Unicode mode, reading: the leading pairs of in[0..2n) that are characters (no window
// definition, no 0xFFFE or 0xFFFF), as their units; returns the pairs taken.
inline size_t decode_pair_run(const uint8_t* in, size_t n, unichar* out) {
  using namespace blocks;
  return run_of_blocks(n, pair_block, [&](size_t i) {
    const __m128i values = swap_bytes(load(in + 2 * i));
    const size_t count = leading_units(_mm_cmpeq_epi16(
        _mm_or_si128(definitions(values), noncharacters(values)), _mm_setzero_si128()));
    if (count == pair_block) {
      store(out + i, values);
    } else {
      text::store_unit_prefix(out + i, values, values, count);
    }
    return count;
  });
}

// Unicode mode, writing: the leading units of in[0..n) that stay pairs, as their bytes. A
// unit stays a pair when it is a character outside the private-use range and neither it and
// the unit after it both fit the window (or lie below 0x7F) nor share a 128-block; the unit
// after the last one taken is read, so in[n] must exist.
inline size_t encode_pair_run(const unichar* in, size_t n, uint8_t* out, uint32_t window) {
  using namespace blocks;
  const auto compressible = [&](__m128i unit) {
    return _mm_or_si128(in_range(unit, 0, 0x7F), in_range(unit, window, window_size));
  };
  return run_of_blocks(n, pair_block, [&](size_t i) {
    const __m128i u = load(in + i);
    const __m128i v = load(in + i + 1);
    const __m128i same_block =
        _mm_cmpeq_epi16(_mm_and_si128(_mm_xor_si128(u, v), units(0xFF80)), _mm_setzero_si128());
    const __m128i leaves =
        _mm_or_si128(_mm_and_si128(compressible(u), compressible(v)), same_block);
    const __m128i stops = _mm_or_si128(leaves, _mm_or_si128(definitions(u), noncharacters(u)));
    const size_t count = leading_units(_mm_cmpeq_epi16(stops, _mm_setzero_si128()));
    store_bytes(out + 2 * i, swap_bytes(u), 2 * count);
    return count;
  });
}

// Every unit of in[0..n) as a pair, in whole blocks; returns the units done.
inline size_t store_pair_blocks(const unichar* in, size_t n, uint8_t* out) {
  using namespace blocks;
  size_t i = 0;
  for (; n - i >= pair_block; i += pair_block) store(out + 2 * i, swap_bytes(load(in + i)));
  return i;
}

// Whole blocks from `from` on with no unit that defines a window (private use) or, when
// `noncharacter` is set, that is 0xFFFE or 0xFFFF: how far they go.
inline size_t skip_plain_blocks(const unichar* in, size_t from, size_t n, bool noncharacter) {
  using namespace blocks;
  size_t i = from;
  for (; n - i >= pair_block; i += pair_block) {
    const __m128i u = load(in + i);
    if (_mm_movemask_epi8(noncharacter ? noncharacters(u) : definitions(u)) != 0) break;
  }
  return i;
}

#else

inline size_t encode_byte_run(const unichar*, size_t, uint8_t*, uint32_t, bool&) { return 0; }
inline size_t decode_byte_run(const uint8_t*, size_t, unichar*, uint32_t) { return 0; }
inline size_t decode_pair_run(const uint8_t*, size_t, unichar*) { return 0; }
inline size_t encode_pair_run(const unichar*, size_t, uint8_t*, uint32_t) { return 0; }
inline size_t store_pair_blocks(const unichar*, size_t, uint8_t*) { return 0; }
inline size_t skip_plain_blocks(const unichar*, size_t from, size_t, bool) { return from; }

#endif

}  // namespace tvu::compress::rcsu
