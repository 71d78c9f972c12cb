#pragma once
// RCSU elements sixteen bytes at a time with SSE2: the units that single-byte mode writes as
// one byte each, and Unicode-mode pairs, for the writer and the reader, and the scans the
// writer makes. Each run helper returns the number of elements it takes; the caller's
// element-by-element loop does the rest, so without SSE2 the helpers take nothing. The
// helpers look at whole blocks of their n elements only and store each block whole: the
// bytes or units past what they take lie inside the room of the n elements, and the
// caller's next element overwrites them.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "compress/rcsu_format.h"
#include "compress/unit_blocks.h"
#include "talvekuni.h"
#include "text/ascii_runs.h"

namespace tvu::compress::rcsu {

// Units a byte block holds, and pairs a pair block; the bytes the reader's walk over
// single-byte mode looks at together.
inline constexpr size_t byte_block = 16;
inline constexpr size_t pair_block = 8;
inline constexpr size_t walk_stretch = 64;

// Where the reader's walk over single-byte mode stopped: bytes read, units written, and the
// window then.
struct SingleByteSteps {
  size_t read;
  size_t written;
  uint32_t window;
};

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
    store(out + i, _mm_packus_epi16(_mm_sub_epi16(a, _mm_and_si128(window_a, offset)),
                                    _mm_sub_epi16(b, _mm_and_si128(window_b, offset))));
    const auto from_window =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(window_a, window_b)));
    if ((from_window & ((1u << count) - 1)) != 0) window_used = true;
    return count;
  });
}

// Single-byte mode, reading: the bytes below 0x20 of a stretch, a bit each: the tags, the
// five controls and the invalid bytes, where the runs stop.
inline uint64_t bytes_below_0x20(const uint8_t* in) {
  using namespace blocks;
  uint64_t low = 0;
  for (size_t k = 0; k < walk_stretch; k += byte_block) {
    const __m128i bytes = load(in + k);
    const __m128i below = _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(0x1F)),
                                         _mm_set1_epi8(0x1F));
    low |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(below))} << k;
  }
  return low;
}

// The units of the `count` bytes at in through the window whose offset is given, stored a
// block at a time: up to fifteen units past them are scratch.
inline void expand_byte_blocks(const uint8_t* in, size_t count, unichar* out, __m128i offset) {
  using namespace blocks;
  const __m128i zero = _mm_setzero_si128();
  for (size_t k = 0; k < count; k += byte_block) {
    const __m128i bytes = load(in + k);
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
    const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
    const __m128i above_ascii_lo = _mm_cmpgt_epi16(lo, units(0x7F));
    const __m128i above_ascii_hi = _mm_cmpgt_epi16(hi, units(0x7F));
    store(out + k, _mm_add_epi16(lo, _mm_and_si128(above_ascii_lo, offset)));
    store(out + k + 8, _mm_add_epi16(hi, _mm_and_si128(above_ascii_hi, offset)));
  }
}

// Single-byte mode, reading counted data: from in[0..n) into out[0..room), stretch by stretch
// of 64 bytes while a stretch and a block more of input and of room are left: the runs of
// bytes 0x20..0xFF and, between them, the five controls, the quotes of characters and the
// window definitions, which a bitmap of the stretch's bytes below 0x20 finds, so that where
// each element starts does not wait for the bytes before it to be read. Stops before
// any other element (the switch to Unicode mode, an invalid byte, a quote of a
// noncharacter), and at a window whose bytes are not all characters.
inline SingleByteSteps decode_single_byte_mode(const uint8_t* in, size_t n, unichar* out,
                                               size_t room, uint32_t window) {
  using namespace blocks;
  constexpr size_t reach = walk_stretch + byte_block;
  size_t i = 0;
  size_t w = 0;
  while (n - i >= reach && room - w >= reach && window_for_blocks(window)) {
    const uint64_t stops = bytes_below_0x20(in + i);
    __m128i offset = units(window - 0x80);
    size_t at = 0;  // in the stretch
    for (;;) {
      const uint64_t ahead = stops >> at;
      const size_t stop =
          ahead == 0 ? walk_stretch : at + static_cast<size_t>(std::countr_zero(ahead));
      expand_byte_blocks(in + i + at, stop - at, out + w, offset);
      w += stop - at;
      if (stop == walk_stretch) {
        i += walk_stretch;
        break;
      }
      const size_t tag = i + stop;
      if (in[tag] == quote_tag) {
        const uint32_t value = static_cast<uint32_t>(in[tag + 1] << 8 | in[tag + 2]);
        if (is_window_definition(value)) {
          window = window_of_definition(value);
          if (!window_for_blocks(window)) return SingleByteSteps{tag + 3, w, window};
          offset = units(window - 0x80);
        } else {
          if (value > largest_value) return SingleByteSteps{tag, w, window};
          out[w++] = static_cast<unichar>(value);
        }
        at = stop + 3;
      } else if (is_plain_control(in[tag])) {
        out[w++] = in[tag];
        at = stop + 1;
      } else {
        return SingleByteSteps{tag, w, window};
      }
      if (at >= walk_stretch) {
        i += at;
        break;
      }
    }
  }
  return SingleByteSteps{i, w, window};
}

// Unicode mode, reading: the leading pairs of in[0..2n) that are characters (no window
// definition, no 0xFFFE or 0xFFFF), as their units; returns the pairs taken.
inline size_t decode_pair_run(const uint8_t* in, size_t n, unichar* out) {
  using namespace blocks;
  return run_of_blocks(n, pair_block, [&](size_t i) {
    const __m128i values = swap_bytes(load(in + 2 * i));
    const size_t count = leading_units(_mm_cmpeq_epi16(
        _mm_or_si128(definitions(values), noncharacters(values)), _mm_setzero_si128()));
    store(out + i, values);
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
    store(out + 2 * i, swap_bytes(u));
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
inline SingleByteSteps decode_single_byte_mode(const uint8_t*, size_t, unichar*, size_t,
                                               uint32_t window) {
  return {0, 0, window};
}
inline size_t decode_pair_run(const uint8_t*, size_t, unichar*) { return 0; }
inline size_t encode_pair_run(const unichar*, size_t, uint8_t*, uint32_t) { return 0; }
inline size_t store_pair_blocks(const unichar*, size_t, uint8_t*) { return 0; }
inline size_t skip_plain_blocks(const unichar*, size_t from, size_t, bool) { return from; }

#endif

}  // namespace tvu::compress::rcsu
