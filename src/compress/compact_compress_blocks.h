#pragma once
// The compact compressor's blocks with SSE2. It walks chunks of 1024 units: a bitmap of where
// the high byte changes tells where every run starts and ends, and the literals between
// runs and the runs' packed units are written a vector at a time; a longer stretch of one
// high byte is packed sixteen units at a time. Each helper writes what the caller's
// unit-by-unit loop would and returns how far it got; the loop does the rest, so without
// SSE2 the helpers do nothing.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compress/compact_format.h"
#include "compress/event_bits.h"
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

// Packs the low bytes of the sixteen units a:b two to a unit, the earlier one high.
inline __m128i pack_low_bytes(__m128i a, __m128i b) {
  const __m128i low_byte = _mm_set1_epi16(0xFF);
  return swap_bytes(_mm_packus_epi16(_mm_and_si128(a, low_byte), _mm_and_si128(b, low_byte)));
}
inline __m128i pack_sixteen(const unichar* in) { return pack_low_bytes(load(in), load(in + 8)); }

// Bit k of words[j] (k counted from 64 j): units k and k + 1 differ in their high byte.
// Reads in[0..64 count].
inline void high_byte_changes(const unichar* in, uint64_t* words, size_t count) {
  // The high bytes of sixteen units, and the next sixteen's, side by side.
  const auto highs = [&](size_t k) {
    return _mm_packus_epi16(_mm_srli_epi16(load(in + k), 8), _mm_srli_epi16(load(in + k + 8), 8));
  };
  __m128i here = highs(0);
  for (size_t j = 0; j < count; ++j) {
    uint64_t same = 0;
    for (size_t g = 0; g < 4; ++g) {
      const __m128i next = highs(64 * j + 16 * g + 16);
      const __m128i following = _mm_or_si128(_mm_srli_si128(here, 1), _mm_slli_si128(next, 15));
      same |= static_cast<uint64_t>(static_cast<uint16_t>(
                  _mm_movemask_epi8(_mm_cmpeq_epi8(here, following))))
              << (16 * g);
      here = next;
    }
    words[j] = ~same;
  }
}

// The run of the n units at in (6 to 56, one high byte): marker, header and packed units;
// returns the units written. Every input unit is read before the output unit at its place.
template <Stores S>
inline size_t put_run(unichar* out, const unichar* in, uint32_t n) {
  const uint32_t head = header(high_byte(in[0]), n);
  const unichar last = packed(in[n - 1], 0);
  const size_t units = (n + 1) / 2;
  if constexpr (S == Stores::with_scratch) {
    const uint32_t opening = marker | head << 16;
    std::memcpy(out, &opening, sizeof opening);
    for (size_t k = 0; k < n; k += 16) store(out + 2 + k / 2, pack_sixteen(in + k));
    out[2 + n / 2] = last;  // an odd run's half unit; past an even one, scratch
  } else {
    const __m128i first = pack_sixteen(in);
    out[0] = marker;
    out[1] = static_cast<unichar>(head);
    store_first(out + 2, first, std::min(units, size_t{8}));
    for (size_t k = 16; k < n; k += 16)
      store_first(out + 2 + k / 2, pack_sixteen(in + k), std::min(units - k / 2, size_t{8}));
    if (n % 2 != 0) out[1 + units] = last;
  }
  return 2 + units;
}

}  // namespace blocks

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

namespace blocks {

// The run of the units from in[0] that share its high byte, 255 at most, when there are six
// of them or more and `readable` (at least 271) reaches past them: its marker, header and
// packed units. Returns the units taken (0, writing nothing, for fewer than six) and sets
// `written`.
template <Stores S>
inline size_t put_stretch_run(const unichar* in, unichar* out, size_t& written) {
  const uint32_t high = high_byte(in[0]);
  const size_t whole = pack_run_blocks(in, longest_run, out + 2, high);
  // The units of the high byte after the whole blocks: fewer than 16, or the run is full.
  const __m128i high_lanes = _mm_set1_epi16(static_cast<short>(high));
  const __m128i a = load(in + whole);
  const __m128i b = load(in + whole + 8);
  const auto same = static_cast<uint32_t>(
      bits::lane_bits(_mm_cmpeq_epi16(_mm_srli_epi16(a, 8), high_lanes),
                      _mm_cmpeq_epi16(_mm_srli_epi16(b, 8), high_lanes)));
  const size_t n = std::min(whole + static_cast<size_t>(std::countr_one(same)), size_t{longest_run});
  if (n < shortest_run) return 0;
  const unichar last = packed(in[n - 1], 0);
  const size_t units = (n + 1) / 2;
  const __m128i rest = pack_low_bytes(a, b);
  if constexpr (S == Stores::with_scratch) {
    store(out + 2 + whole / 2, rest);
    out[2 + n / 2] = last;
  } else {
    store_first(out + 2 + whole / 2, rest, units - whole / 2);
    if (n % 2 != 0) out[1 + units] = last;
  }
  out[0] = marker;
  out[1] = static_cast<unichar>(header(high, static_cast<uint32_t>(n)));
  written = 2 + units;
  return n;
}

// The compressor's chunks: runs start below chunk_units; the bitmap of changes covers 64
// units more, from which runs of up to 56 units are read (a longer stretch is packed on its
// own), and the loads reach 16 units past the bitmap. The output of a chunk is never longer
// than its input.
inline constexpr size_t chunk_units = 1024;
inline constexpr size_t change_words = chunk_units / 64 + 1;
inline constexpr size_t chunk_reads = 64 * change_words + 16;
inline constexpr size_t stretch_reads = longest_run + 16;
inline constexpr size_t chunk_room = chunk_units + 64 + 16;
inline constexpr size_t stretch_room = 2 + longest_run / 2 + 16;

// Compresses one chunk from in[0], where a group of units starts, up to its end or up to a
// stretch of one high byte longer than 56 units; returns how far it got.
template <Stores S>
inline BlockSteps compress_chunk(const unichar* in, unichar* out) {
  uint64_t change[change_words];
  high_byte_changes(in, change, change_words);
  size_t p = 0;  // the units before p are written
  size_t w = 0;
  for (size_t j = 0; j < chunk_units / 64; ++j) {
    // Where a run starts: a stretch of one high byte begins there (the chunk's first unit
    // counts as a beginning), and goes on for six units at least.
    const uint64_t here = change[j];
    const uint64_t next = change[j + 1];
    uint64_t broken = here;
    for (unsigned k = 1; k < shortest_run - 1; ++k) broken |= here >> k | next << (64 - k);
    const uint64_t begins = here << 1 | (j == 0 ? 1 : change[j - 1] >> 63);
    for (uint64_t starts = begins & ~broken; starts != 0; starts &= starts - 1) {
      const size_t s = 64 * j + bits::lowest_set_bit(starts);
      copy_units<S>(out + w, in + p, s - p);
      w += s - p;
      p = s;
      const uint64_t ahead = bits::bits_from(change, s) & bits::bits_from_valid;
      if (ahead == 0) return BlockSteps{p, w};
      const uint32_t n = bits::lowest_set_bit(ahead) + 1;
      w += put_run<S>(out + w, in + s, n);
      p = s + n;
    }
  }
  if (p < chunk_units) {
    copy_units<S>(out + w, in + p, chunk_units - p);
    w += chunk_units - p;
    p = chunk_units;
  }
  return BlockSteps{p, w};
}

}  // namespace blocks

// Compresses from in[0], where a group of units starts, while a chunk or a stretch may be
// read and (into a buffer) written: the model's runs are the stretches of six units or more
// that share their high byte (cut after 255), every other unit a literal. A run that may
// reach beyond the readable input is left to the caller.
template <Stores S>
inline BlockSteps compress_blocks(const unichar* in, size_t readable, unichar* out, size_t room) {
  using namespace blocks;
  const auto room_for = [&](size_t w, size_t units) {
    return S == Stores::exact || room - w >= units;
  };
  size_t r = 0;
  size_t w = 0;
  while (readable - r >= chunk_reads && room_for(w, chunk_room)) {
    const BlockSteps chunk = compress_chunk<S>(in + r, out + w);
    r += chunk.read;
    w += chunk.written;
    if (chunk.read >= chunk_units) continue;
    // A long stretch of one high byte: runs of 255 while it lasts.
    while (readable - r >= stretch_reads && room_for(w, stretch_room)) {
      size_t written = 0;
      const size_t taken = put_stretch_run<S>(in + r, out + w, written);
      r += taken;
      w += written;
      if (taken < longest_run) break;
    }
  }
  return BlockSteps{r, w};
}

#else

template <Stores>
inline BlockSteps compress_blocks(const unichar*, size_t, unichar*, size_t) { return {0, 0}; }
inline size_t pack_run_blocks(const unichar*, size_t, unichar*, uint32_t) { return 0; }

#endif

}  // namespace tvu::compress::compact
