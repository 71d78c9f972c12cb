// Elements looked up in a map of 256 bytes, 16 bytes at a time in the two lanes of a vector:
// the map is cut into sixteen tables of sixteen bytes, each looked up by the low four bits of
// the elements of its sixteen, the first lane for the bytes below 0x80 and the second for the
// rest, and the lookups are combined. A vector that holds an element the map has no byte for
// (the terminator among them) is converted one element at a time.
#include "text/avx2/avx2_support.h"

#if TVU_TEXT_AVX2

#include "text/byte_runs.h"

namespace tvu::text::avx2 {
namespace {

constexpr size_t vector_bytes = 32;

// Table k of each lane (the first lane for the map's sixteens 0..7, the second for 8..15)
// holds the XOR of the lane's sixteens k and k + 1, table 7 the sixteen 7 itself: the lookup
// of a byte in the lane's sixteen h takes the tables h..7, whose XOR is that sixteen.
struct LaneTables {
  __m256i of[8];
};

TVU_AVX2 LaneTables lane_tables(const uint8_t* map) {
  LaneTables t;
  for (int k = 0; k < 8; ++k)
    t.of[k] = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(map + 16 * (k + 8)),
                                  reinterpret_cast<const __m128i*>(map + 16 * k));
  for (int k = 0; k < 7; ++k) t.of[k] = _mm256_xor_si256(t.of[k], t.of[k + 1]);
  return t;
}

// The map's bytes for the 16 bytes held in both lanes of `twice`, as two lanes whose XOR
// they are. The second lane turns the top bit, so that in each lane the bytes of that lane's
// half lie below 0x80 and the others above. For a byte b below 0x80, b + 0x70 - 16k keeps the
// low four bits of b and stays below 0x80 (so that the shuffle takes from table k rather than
// giving 0) exactly when b lies in a sixteen up to k; a byte from 0x80 up gives 0 in every
// table.
TVU_AVX2 inline __m256i look_up_lanes(const LaneTables& t, __m256i twice) {
  const __m256i top_bit_in_second_lane =
      _mm256_setr_epi64x(0, 0, static_cast<int64_t>(0x8080808080808080),
                         static_cast<int64_t>(0x8080808080808080));
  const __m256i x = _mm256_xor_si256(twice, top_bit_in_second_lane);
  __m256i found = _mm256_shuffle_epi8(t.of[7], x);
  for (int k = 0; k < 7; ++k) {
    const __m256i lift = _mm256_set1_epi8(static_cast<char>(0x70 - 16 * k));
    found = _mm256_xor_si256(found, _mm256_shuffle_epi8(t.of[k], _mm256_adds_epu8(x, lift)));
  }
  return found;
}

TVU_AVX2 inline __m128i look_up(const LaneTables& t, __m256i twice) {
  const __m256i found = look_up_lanes(t, twice);
  return _mm_xor_si128(_mm256_castsi256_si128(found), _mm256_extracti128_si256(found, 1));
}

// The map's bytes for the 32 bytes at the aligned `block`.
TVU_AVX2 inline __m256i look_up_vector(const LaneTables& t, uintptr_t block) {
  const __m256i first = look_up_lanes(t, aligned_half_twice(block));
  const __m256i second = look_up_lanes(t, aligned_half_twice(block + 16));
  return _mm256_xor_si256(_mm256_permute2x128_si256(first, second, 0x20),
                          _mm256_permute2x128_si256(first, second, 0x31));
}

TVU_AVX2 inline uint32_t zeros_in(__m128i v) {
  return byte_mask(_mm_cmpeq_epi8(v, _mm_setzero_si128()));
}

}  // namespace

TVU_AVX2 size_t widen_mapped(const uint8_t* in, size_t limit, unichar* out, const uint8_t* map) {
  const size_t head = head_before_vector(in, limit, vector_bytes);
  size_t i = convert_mapped(in, head, out, map);
  if (i != head) return i;
  const LaneTables t = lane_tables(map);
  while (limit - i >= 32) {
    const __m256i bytes = look_up_vector(t, reinterpret_cast<uintptr_t>(in + i));
    if (zeros_in<uint8_t>(bytes) != 0) return i + convert_mapped(in + i, 32, out + i, map);
    store_widened(out + i, bytes);
    i += 32;
  }
  return i + convert_mapped(in + i, limit - i, out + i, map);
}

TVU_AVX2 size_t narrow_mapped(const unichar* in, size_t limit, uint8_t* out, const uint8_t* map) {
  if (reinterpret_cast<uintptr_t>(in) % sizeof(unichar) != 0)
    return convert_mapped(in, limit, out, map);
  const size_t head = head_before_vector(in, limit, vector_bytes);
  size_t i = convert_mapped(in, head, out, map);
  if (i != head) return i;
  const LaneTables t = lane_tables(map);
  const __m256i high_bytes = _mm256_set1_epi16(static_cast<short>(0xFF00));
  while (limit - i >= 16) {
    const __m256i units = aligned_vector(reinterpret_cast<uintptr_t>(in + i));
    if (!_mm256_testz_si256(units, high_bytes)) return i + convert_mapped(in + i, 16, out + i, map);
    const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(units),
                                           _mm256_extracti128_si256(units, 1));
    const __m128i found = look_up(t, _mm256_broadcastsi128_si256(bytes));
    if (zeros_in(found) != 0) return i + convert_mapped(in + i, 16, out + i, map);
    store128(out + i, found);
    i += 16;
  }
  return i + convert_mapped(in + i, limit - i, out + i, map);
}

}  // namespace tvu::text::avx2

#endif
