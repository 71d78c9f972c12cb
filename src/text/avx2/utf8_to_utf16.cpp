// UTF-8 to UTF-16 in wide steps: runs of ASCII widened 32 bytes at a time, runs of three-byte
// sequences 24 bytes at a time, mixed one-, two- and three-byte sequences checked and decoded
// 62 bytes at a time; wherever these steps cannot decide (four-byte forms, ill-formed input)
// and near the ends of the input and the output, the baseline's loop.
#include "text/avx2/avx2_support.h"

#if TVU_TEXT_AVX2

#include "text/utf8_sequences.h"

namespace tvu::text::avx2 {
namespace {

// What a step learns of the 32 bytes at p.
struct ByteKinds {
  __m256i bytes;
  uint32_t high;          // 0x80 and above
  uint32_t continuation;  // 0x80..0xBF
};

// Signed compares: the continuation bytes are the ones below -64 (0xC0).
TVU_AVX2 uint32_t continuations(__m256i v) {
  return byte_mask(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), v));
}

TVU_AVX2 ByteKinds kinds_at(const uint8_t* p) {
  const __m256i v = load256(p);
  return {v, byte_mask(v), continuations(v)};
}

TVU_AVX2 uint64_t mask64(uint32_t low, uint32_t high) { return uint64_t{high} << 32 | low; }

struct Decoded {
  uint32_t bytes;
  uint32_t units;
};

// The sequences a block decodes begin in its first 62 bytes; the last may end at its 64th.
constexpr uint32_t block_starts = 62;
constexpr uint64_t start_region = (uint64_t{1} << block_starts) - 1;

// Whether a sequence that begins in the block is an overlong form: the lead C0 or C1, or E0
// before a continuation byte below 0xA0. Lead bytes that may begin one are rare, so they are
// looked for first.
TVU_AVX2 bool overlong_in_block(const uint8_t* p, __m256i v0, __m256i v1) {
  const __m256i fe = _mm256_set1_epi8(-2), c0 = _mm256_set1_epi8(-64), e0 = _mm256_set1_epi8(-32);
  const __m256i c0_c1_0 = _mm256_cmpeq_epi8(_mm256_and_si256(v0, fe), c0);
  const __m256i c0_c1_1 = _mm256_cmpeq_epi8(_mm256_and_si256(v1, fe), c0);
  const __m256i e0_0 = _mm256_cmpeq_epi8(v0, e0);
  const __m256i e0_1 = _mm256_cmpeq_epi8(v1, e0);
  const __m256i any = _mm256_or_si256(_mm256_or_si256(c0_c1_0, c0_c1_1), _mm256_or_si256(e0_0, e0_1));
  if (_mm256_testz_si256(any, any) != 0) return false;
  const __m256i a0 = _mm256_set1_epi8(-96);
  const uint64_t below_a0_next = mask64(byte_mask(_mm256_cmpgt_epi8(a0, load256(p + 1))),
                                        byte_mask(_mm256_cmpgt_epi8(a0, load256(p + 33))));
  const uint64_t c0_c1 = mask64(byte_mask(c0_c1_0), byte_mask(c0_c1_1));
  const uint64_t e0_lead = mask64(byte_mask(e0_0), byte_mask(e0_1));
  return ((c0_c1 | (e0_lead & below_a0_next)) & start_region) != 0;
}

// Decodes the sequences that begin in the 62 bytes at p when they are all one-, two- and
// three-byte forms whose continuation bytes are all there: their units go to o and
// `overlong` tells of an overlong form among them. Otherwise nothing is written and the
// result is {0, 0}. The block's masks are found once, so that its four 16-byte lanes of work
// do not wait for one another. Reads p[0..66); writes o[0..units + 8), giving back the units
// past its own as they were.
TVU_AVX2 Decoded decode_short_sequences(const uint8_t* p, unichar* o, bool& overlong) {
  const __m256i v0 = load256(p);
  const __m256i v1 = load256(p + 32);
  const uint64_t high = mask64(byte_mask(v0), byte_mask(v1));
  const uint64_t continuation = mask64(continuations(v0), continuations(v1));
  const __m256i from_e0 = _mm256_set1_epi8(-33), from_f0 = _mm256_set1_epi8(-17);
  const uint64_t lead3 = mask64(byte_mask(_mm256_cmpgt_epi8(v0, from_e0)),
                                byte_mask(_mm256_cmpgt_epi8(v1, from_e0))) & high;
  const uint64_t lead4 = mask64(byte_mask(_mm256_cmpgt_epi8(v0, from_f0)),
                                byte_mask(_mm256_cmpgt_epi8(v1, from_f0))) & high;
  if ((lead4 & start_region) != 0) return {0, 0};
  const uint64_t lead2 = high & ~continuation & ~lead3 & start_region;
  const uint64_t three = lead3 & start_region;
  // Every continuation byte of the region must be one that a lead before it needs, and every
  // byte a lead needs must be a continuation byte, up to the end of the block.
  const uint64_t needed = lead2 << 1 | three << 1 | three << 2;
  if (((needed ^ continuation) & start_region) != 0 || (needed & ~continuation & ~start_region) != 0)
    return {0, 0};
  const uint64_t starts = ~continuation & start_region;
  const Decoded d{block_starts + static_cast<uint32_t>(std::popcount(needed >> block_starts)),
                  static_cast<uint32_t>(std::popcount(starts))};
  overlong |= overlong_in_block(p, v0, v1);

  const __m128i after = load128(o + d.units);
  const __m256i six_bits = _mm256_set1_epi16(0x3F);
  unichar* w = o;
  for (uint32_t lane = 0; lane < 4; ++lane) {
    // Every position decoded as if a sequence began there; the lanes of continuation bytes
    // are dropped after.
    const uint8_t* const q = p + 16 * lane;
    const __m256i b0 = _mm256_cvtepu8_epi16(load128(q));
    const __m256i c1 = _mm256_and_si256(_mm256_cvtepu8_epi16(load128(q + 1)), six_bits);
    const __m256i two_byte =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, _mm256_set1_epi16(0x1F)), 6), c1);
    __m256i units =
        _mm256_blendv_epi8(b0, two_byte, _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0xBF)));
    if (three != 0) {
      const __m256i c2 = _mm256_and_si256(_mm256_cvtepu8_epi16(load128(q + 2)), six_bits);
      const __m256i three_byte = _mm256_or_si256(
          _mm256_or_si256(_mm256_slli_epi16(b0, 12), _mm256_slli_epi16(c1, 6)), c2);
      units = _mm256_blendv_epi8(units, three_byte,
                                 _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0xDF)));
    }
    const auto lane_starts = static_cast<uint32_t>(starts >> (16 * lane));
    const uint32_t low = lane_starts & 0xFF;
    const uint32_t high_half = lane_starts >> 8 & 0xFF;
    store128(w, _mm_shuffle_epi8(_mm256_castsi256_si128(units), shuffle_control(kept_units, low)));
    w += std::popcount(low);
    store128(w, _mm_shuffle_epi8(_mm256_extracti128_si256(units, 1),
                                 shuffle_control(kept_units, high_half)));
    w += std::popcount(high_half);
  }
  store128(o + d.units, after);
  return d;
}

// Where the 24 bytes of eight three-byte sequences have their leads and continuation bytes.
constexpr uint32_t three_byte_leads = 0x249249;
constexpr uint32_t three_byte_continuations = 0xDB6DB6;

// Decodes the 24 bytes at p into eight units at o when they are eight three-byte sequences;
// otherwise writes nothing and gives false.
TVU_AVX2 bool decode_three_byte_run(const uint8_t* p, const ByteKinds& k, unichar* o,
                                    bool& overlong) {
  const uint32_t leads = byte_mask(_mm256_cmpeq_epi8(
      _mm256_and_si256(k.bytes, _mm256_set1_epi8(-16)), _mm256_set1_epi8(-32)));
  if ((leads & 0xFFFFFF) != three_byte_leads ||
      (k.continuation & 0xFFFFFF) != three_byte_continuations)
    return false;
  // Four sequences to a 128-bit lane, each as the 32-bit value lead << 16 | c1 << 8 | c2.
  const __m256i twelve = _mm256_set_m128i(load128(p + 12), load128(p));
  const __m256i order = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1));
  const __m256i w = _mm256_shuffle_epi8(twelve, order);
  const __m256i units = _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(w, 4), _mm256_set1_epi32(0xF000)),
                      _mm256_and_si256(_mm256_srli_epi32(w, 2), _mm256_set1_epi32(0x0FC0))),
      _mm256_and_si256(w, _mm256_set1_epi32(0x3F)));
  overlong |= _mm256_testz_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(0x800), units),
                                 _mm256_set1_epi32(-1)) == 0;
  store128(o, _mm256_castsi256_si128(
                  _mm256_permute4x64_epi64(_mm256_packus_epi32(units, units), 0x08)));
  return true;
}

}  // namespace

TVU_AVX2 Transcoded terminated_utf8_to_utf16(const uint8_t* in, size_t in_limit, unichar* out,
                                             size_t out_room) {
  TerminatedInput<uint8_t> input(in, in_limit);
  const uint8_t* p = in;
  unichar* o = out;
  unichar* const out_end = out + out_room;
  bool overlong = false;
  FallbackSpan fallback(16, 1024);
  while (true) {
    const size_t left = input.available(p, 66);
    const auto room = static_cast<size_t>(out_end - o);
    if (left >= 66 && room >= 72) {
      const ByteKinds k = kinds_at(p);
      if (k.high == 0) {
        store_widened(o, k.bytes);
        p += 32;
        o += 32;
        continue;
      }
      if (decode_three_byte_run(p, k, o, overlong)) {
        p += 24;
        o += 8;
        continue;
      }
      const Decoded d = decode_short_sequences(p, o, overlong);
      if (d.bytes != 0) {
        p += d.bytes;
        o += d.units;
        fallback.reset();
        continue;
      }
    }
    // The baseline loop over the next bytes, which it may not cut inside a sequence unless
    // the input ends there.
    const size_t span = fallback.units();
    const size_t known = input.available(p, span + 3);
    if (known == 0) return {static_cast<size_t>(p - in), static_cast<size_t>(o - out),
                            Stop::input_end, overlong};
    const size_t size = known > span ? whole_sequences(p, span) : known;
    const Transcoded t = utf8_to_utf16(p, size, o, room);
    p += t.read;
    o += t.written;
    overlong |= t.overlong;
    if (t.stop != Stop::input_end)
      return {static_cast<size_t>(p - in), static_cast<size_t>(o - out), t.stop, overlong};
    fallback.widen();
  }
}

}  // namespace tvu::text::avx2

#endif
