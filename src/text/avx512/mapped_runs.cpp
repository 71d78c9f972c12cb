// Elements looked up in a map of 256 bytes, 64 bytes an aligned vector: two permutations of
// two vectors each look up the bytes below 0x80 and from 0x80 up, and the top bit chooses. A
// vector that holds an element the map has no byte for (the terminator among them) is
// converted one element at a time.
#include "text/kernel_levels.h"

#if TVU_TEXT_AVX2

#include <immintrin.h>

#include "text/byte_runs.h"

#define TVU_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi,avx2,bmi,popcnt")))

namespace tvu::text::avx512 {
namespace {

constexpr size_t vector_bytes = 64;

// The aligned 64-byte vector at `block`, which holds at least one element of the input: the
// one load that may take bytes past the input's end.
TVU_AVX512_VBMI TVU_READS_PAST_TERMINATOR inline __m512i aligned_vector(uintptr_t block) {
  return _mm512_load_si512(reinterpret_cast<const void*>(block));
}

struct MapVectors {
  __m512i of[4];  // the map's bytes 0..63, 64..127, 128..191, 192..255
};

TVU_AVX512_VBMI MapVectors map_vectors(const uint8_t* map) {
  MapVectors m;
  for (int k = 0; k < 4; ++k) m.of[k] = _mm512_loadu_si512(map + 64 * k);
  return m;
}

TVU_AVX512_VBMI inline __m512i look_up(const MapVectors& m, __m512i v) {
  const __m512i low = _mm512_permutex2var_epi8(m.of[0], v, m.of[1]);
  const __m512i high = _mm512_permutex2var_epi8(m.of[2], v, m.of[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

// The 32 bytes of one half of v as units. (The masked extract, with all lanes kept, stands for
// the plain one, whose pass-through operand some compilers take for uninitialised.)
template <int half>
TVU_AVX512_VBMI inline __m512i widened_half(__m512i v) {
  return _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xF, v, half));
}

}  // namespace

TVU_AVX512_VBMI size_t widen_mapped(const uint8_t* in, size_t limit, unichar* out,
                                    const uint8_t* map) {
  const size_t head = head_before_vector(in, limit, vector_bytes);
  size_t i = convert_mapped(in, head, out, map);
  if (i != head) return i;
  const MapVectors m = map_vectors(map);
  while (limit - i >= 64) {
    const __m512i bytes = look_up(m, aligned_vector(reinterpret_cast<uintptr_t>(in + i)));
    if (_mm512_testn_epi8_mask(bytes, bytes) != 0)
      return i + convert_mapped(in + i, 64, out + i, map);
    _mm512_storeu_si512(out + i, widened_half<0>(bytes));
    _mm512_storeu_si512(out + i + 32, widened_half<1>(bytes));
    i += 64;
  }
  return i + convert_mapped(in + i, limit - i, out + i, map);
}

TVU_AVX512_VBMI size_t narrow_mapped(const unichar* in, size_t limit, uint8_t* out,
                                     const uint8_t* map) {
  if (reinterpret_cast<uintptr_t>(in) % sizeof(unichar) != 0)
    return convert_mapped(in, limit, out, map);
  const size_t head = head_before_vector(in, limit, vector_bytes);
  size_t i = convert_mapped(in, head, out, map);
  if (i != head) return i;
  const MapVectors m = map_vectors(map);
  const __m512i high_bytes = _mm512_set1_epi16(static_cast<short>(0xFF00));
  while (limit - i >= 32) {
    const __m512i units = aligned_vector(reinterpret_cast<uintptr_t>(in + i));
    if (_mm512_test_epi16_mask(units, high_bytes) != 0)
      return i + convert_mapped(in + i, 32, out + i, map);
    // The lookups of the upper half are of whatever it holds, and unused.
    const __m512i bytes =
        look_up(m, _mm512_castsi256_si512(_mm512_maskz_cvtepi16_epi8(~0u, units)));
    if (static_cast<uint32_t>(_mm512_testn_epi8_mask(bytes, bytes)) != 0)
      return i + convert_mapped(in + i, 32, out + i, map);
    _mm512_mask_storeu_epi8(out + i, 0xFFFFFFFF, bytes);
    i += 32;
  }
  return i + convert_mapped(in + i, limit - i, out + i, map);
}

}  // namespace tvu::text::avx512

#endif
