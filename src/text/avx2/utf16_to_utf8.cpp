// UTF-16 to UTF-8 in 32-unit steps: ASCII narrowed 32 units at a time, units below 0x800 as
// byte pairs and every other unit of the basic plane as byte triples, packed by shuffles;
// wherever these steps cannot decide (surrogates, U+FFFE and U+FFFF) and near the ends of the
// input, the output and the count, the baseline's loop.
#include "text/avx2/avx2_support.h"

#if TVU_TEXT_AVX2

namespace tvu::text::avx2 {
namespace {

TVU_AVX2 bool all_below(__m256i units, int16_t first_excluded) {
  return _mm256_testz_si256(units, _mm256_set1_epi16(static_cast<short>(-first_excluded))) != 0;
}

// The lanes of the sixteen units that hold a surrogate, U+FFFE or U+FFFF.
TVU_AVX2 __m256i refused_units(__m256i units) {
  const __m256i surrogate = _mm256_cmpeq_epi16(
      _mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800))),
      _mm256_set1_epi16(static_cast<short>(0xD800)));
  const __m256i fffe_ffff =
      _mm256_cmpeq_epi16(_mm256_or_si256(units, _mm256_set1_epi16(1)), _mm256_set1_epi16(-1));
  return _mm256_or_si256(surrogate, fffe_ffff);
}

// Whether none of the 32 units of a and b is a surrogate, U+FFFE or U+FFFF.
TVU_AVX2 bool none_refused(__m256i a, __m256i b) {
  const __m256i refused = _mm256_or_si256(refused_units(a), refused_units(b));
  return _mm256_testz_si256(refused, refused) != 0;
}

TVU_AVX2 uint32_t lane_mask(__m256i v) {
  return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(v)));
}

// Sixteen units below 0x800 as 16-bit pairs of bytes (the lead or ASCII byte, then a
// continuation byte that only the units from 0x80 up keep), and the mask of those units.
struct Pairs {
  __m256i bytes;
  uint32_t wide;
};

TVU_AVX2 Pairs pairs_of(__m256i units) {
  const __m256i wide = _mm256_cmpgt_epi16(units, _mm256_set1_epi16(0x7F));
  const __m256i lead = _mm256_blendv_epi8(
      units, _mm256_or_si256(_mm256_srli_epi16(units, 6), _mm256_set1_epi16(0xC0)), wide);
  const __m256i trail =
      _mm256_or_si256(_mm256_and_si256(units, _mm256_set1_epi16(0x3F)), _mm256_set1_epi16(0x80));
  return {_mm256_or_si256(lead, _mm256_slli_epi16(trail, 8)),
          byte_mask(_mm_packs_epi16(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1)))};
}

// Stores the bytes of the pairs at o; returns the end. Writes up to 16 bytes of scratch past
// it.
TVU_AVX2 uint8_t* store_pairs(const Pairs& pairs, uint8_t* o) {
  const uint32_t low = pairs.wide & 0xFF;
  const uint32_t high = pairs.wide >> 8;
  store128(o, _mm_shuffle_epi8(_mm256_castsi256_si128(pairs.bytes),
                               shuffle_control(utf8_from_pairs, low)));
  o += 8 + std::popcount(low);
  store128(o, _mm_shuffle_epi8(_mm256_extracti128_si256(pairs.bytes, 1),
                               shuffle_control(utf8_from_pairs, high)));
  return o + 8 + std::popcount(high);
}

// The units as 32-bit slots of their three-byte forms, bytes in order.
TVU_AVX2 __m256i three_byte_slots(__m256i u) {
  const __m256i six_bits = _mm256_set1_epi32(0x3F);
  const __m256i middle = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(u, 6), six_bits),
                                         _mm256_set1_epi32(0x80));
  const __m256i last = _mm256_or_si256(_mm256_and_si256(u, six_bits), _mm256_set1_epi32(0x80));
  return _mm256_or_si256(
      _mm256_or_si256(_mm256_srli_epi32(u, 12), _mm256_set1_epi32(0xE0)),
      _mm256_or_si256(_mm256_slli_epi32(middle, 8), _mm256_slli_epi32(last, 16)));
}

// Eight units of the basic plane, without surrogates, as 32-bit slots of their one to three
// UTF-8 bytes in order, and the masks of the units from 0x80 and from 0x800 up.
struct Triples {
  __m256i slots;
  uint32_t from_80;
  uint32_t from_800;
};

TVU_AVX2 Triples triples_of(__m128i eight) {
  const __m256i u = _mm256_cvtepu16_epi32(eight);
  const __m256i last = _mm256_or_si256(_mm256_and_si256(u, _mm256_set1_epi32(0x3F)),
                                       _mm256_set1_epi32(0x80));
  const __m256i two = _mm256_or_si256(
      _mm256_or_si256(_mm256_srli_epi32(u, 6), _mm256_set1_epi32(0xC0)), _mm256_slli_epi32(last, 8));
  const __m256i from_80 = _mm256_cmpgt_epi32(u, _mm256_set1_epi32(0x7F));
  const __m256i from_800 = _mm256_cmpgt_epi32(u, _mm256_set1_epi32(0x7FF));
  const __m256i slots =
      _mm256_blendv_epi8(_mm256_blendv_epi8(u, two, from_80), three_byte_slots(u), from_800);
  return {slots, lane_mask(from_80), lane_mask(from_800)};
}

TVU_AVX2 uint32_t length_of(const Triples& t) {
  return 8 + static_cast<uint32_t>(std::popcount(t.from_80) + std::popcount(t.from_800));
}

// Stores the bytes of the slots at o; returns the end. Writes up to 16 bytes of scratch past
// it.
TVU_AVX2 uint8_t* store_triples(const Triples& t, uint8_t* o) {
  for (int lane = 0; lane < 2; ++lane) {
    const uint32_t index = (t.from_80 >> (4 * lane) & 0xF) | (t.from_800 >> (4 * lane) & 0xF) << 4;
    const __m128i four =
        lane == 0 ? _mm256_castsi256_si128(t.slots) : _mm256_extracti128_si256(t.slots, 1);
    store128(o, _mm_shuffle_epi8(four, shuffle_control(utf8_from_triples, index)));
    o += 4 + std::popcount(index);
  }
  return o;
}

// Sixteen units, all from 0x800 up and none refused, as 48 bytes at o. Writes o[0..52).
TVU_AVX2 void store_three_byte_units(__m256i units, uint8_t* o) {
  const __m128i control = shuffle_control(utf8_from_triples, 0xFF);
  for (int half = 0; half < 2; ++half) {
    const __m256i slots = three_byte_slots(_mm256_cvtepu16_epi32(
        half == 0 ? _mm256_castsi256_si128(units) : _mm256_extracti128_si256(units, 1)));
    store128(o + 24 * half, _mm_shuffle_epi8(_mm256_castsi256_si128(slots), control));
    store128(o + 24 * half + 12, _mm_shuffle_epi8(_mm256_extracti128_si256(slots, 1), control));
  }
}

// The 32 units a and b, all below 0x800, in UTF-8 at o; returns the end. Writes o[0..length +
// 16), giving back the bytes past its own as they were.
TVU_AVX2 uint8_t* encode_pairs_block(__m256i a, __m256i b, uint8_t* o) {
  const Pairs first = pairs_of(a);
  const Pairs second = pairs_of(b);
  uint8_t* const end = o + 32 + std::popcount(first.wide) + std::popcount(second.wide);
  const __m128i after = load128(end);
  store_pairs(second, store_pairs(first, o));
  store128(end, after);
  return end;
}

// The 32 units a and b, of the basic plane without surrogates, U+FFFE and U+FFFF, in UTF-8
// at o; returns the end. Writes o[0..length + 16), giving back the bytes past its own as
// they were.
TVU_AVX2 uint8_t* encode_triples_block(__m256i a, __m256i b, uint8_t* o) {
  const __m256i short_units = _mm256_cmpeq_epi16(
      _mm256_and_si256(_mm256_min_epu16(a, b), _mm256_set1_epi16(static_cast<short>(0xF800))),
      _mm256_setzero_si256());
  if (_mm256_testz_si256(short_units, short_units) != 0) {
    uint8_t* const end = o + 96;
    const __m128i after = load128(end);
    store_three_byte_units(a, o);
    store_three_byte_units(b, o + 48);
    store128(end, after);
    return end;
  }
  const Triples t[4] = {triples_of(_mm256_castsi256_si128(a)), triples_of(_mm256_extracti128_si256(a, 1)),
                        triples_of(_mm256_castsi256_si128(b)), triples_of(_mm256_extracti128_si256(b, 1))};
  uint8_t* const end = o + length_of(t[0]) + length_of(t[1]) + length_of(t[2]) + length_of(t[3]);
  const __m128i after = load128(end);
  for (const Triples& eight : t) o = store_triples(eight, o);
  store128(end, after);
  return end;
}

// Narrows the ASCII units from p, 32 a step, while the input has them and `most` (the room
// and the count) allows; returns how many it narrowed.
TVU_AVX2 size_t narrow_ascii_run(TerminatedInput<unichar>& input, const unichar* p, uint8_t* o,
                                 size_t most) {
  size_t n = 0;
  while (most - n >= 32 && input.available(p + n, 32) >= 32) {
    const __m256i a = load256(p + n);
    const __m256i b = load256(p + n + 16);
    if (!all_below(_mm256_or_si256(a, b), 0x80)) break;
    store_narrowed(o + n, a, b);
    n += 32;
  }
  return n;
}

}  // namespace

TVU_AVX2 Transcoded terminated_utf16_to_utf8(const unichar* in, uint8_t* out, size_t out_room,
                                             size_t max_characters) {
  TerminatedInput<unichar> input(in, SIZE_MAX);
  const unichar* p = in;
  uint8_t* o = out;
  uint8_t* const out_end = out + out_room;
  size_t characters_left = max_characters;
  FallbackSpan fallback(16, 512);
  const auto result = [&](Stop stop) {
    return Transcoded{static_cast<size_t>(p - in), static_cast<size_t>(o - out), stop, false};
  };
  while (characters_left != 0) {
    const size_t left = input.available(p, 32);
    const auto room = static_cast<size_t>(out_end - o);
    // Without surrogates every unit is one character; a block takes at most 96 bytes and 16
    // of scratch.
    if (left >= 32 && characters_left >= 32 && room >= 112) {
      const __m256i a = load256(p);
      const __m256i b = load256(p + 16);
      const __m256i both = _mm256_or_si256(a, b);
      if (all_below(both, 0x80)) {
        const size_t most = room < characters_left ? room : characters_left;
        const size_t run = narrow_ascii_run(input, p, o, most);
        p += run;
        o += run;
        characters_left -= run;
        continue;
      }
      const bool pairs = all_below(both, 0x800);
      if (pairs || none_refused(a, b)) {
        o = pairs ? encode_pairs_block(a, b, o) : encode_triples_block(a, b, o);
        p += 32;
        characters_left -= 32;
        fallback.reset();
        continue;
      }
    }
    // The baseline loop over the next units, which it may not cut inside a pair unless the
    // input ends there.
    const size_t span = fallback.units();
    const size_t known = input.available(p, span + 1);
    if (known == 0) return result(Stop::input_end);
    size_t size = known;
    if (known > span) size = is_high_surrogate(p[span - 1]) ? span - 1 : span;
    const Transcoded t = utf16_to_utf8_counting(p, size, o, room, characters_left);
    p += t.read;
    o += t.written;
    if (t.stop != Stop::input_end) return result(t.stop);
    fallback.widen();
  }
  return result(Stop::input_end);
}

}  // namespace tvu::text::avx2

#endif
