// Runs of single bytes and units of the same value, 32 bytes an aligned vector: each vector
// is looked at for an element outside the run (the terminator among them) before the next is
// loaded.
#include "text/avx2/avx2_support.h"

#if TVU_TEXT_AVX2

#include "text/byte_runs.h"

namespace tvu::text::avx2 {
namespace {

constexpr size_t vector_bytes = 32;

// Two mask bits for each 16-bit lane (one for each byte) of v outside `same`.
template <class In>
TVU_AVX2 uint32_t outside(__m256i v, const SameRanges& r) {
  if constexpr (sizeof(In) == 1) {
    const __m256i low = _mm256_subs_epu8(_mm256_set1_epi8(static_cast<char>(r.low_length)),
                                         _mm256_sub_epi8(v, _mm256_set1_epi8(1)));
    const __m256i high =
        _mm256_subs_epu8(_mm256_set1_epi8(static_cast<char>(r.high_length)),
                         _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(r.high_start))));
    return byte_mask(_mm256_cmpeq_epi8(_mm256_or_si256(low, high), _mm256_setzero_si256()));
  } else {
    const __m256i low = _mm256_subs_epu16(_mm256_set1_epi16(static_cast<short>(r.low_length)),
                                          _mm256_sub_epi16(v, _mm256_set1_epi16(1)));
    const __m256i high = _mm256_subs_epu16(
        _mm256_set1_epi16(static_cast<short>(r.high_length)),
        _mm256_sub_epi16(v, _mm256_set1_epi16(static_cast<short>(r.high_start))));
    return byte_mask(_mm256_cmpeq_epi16(_mm256_or_si256(low, high), _mm256_setzero_si256()));
  }
}

}  // namespace

TVU_AVX2 size_t widen_run(const uint8_t* in, size_t limit, unichar* out, SameBytes same) {
  size_t i;
  if (!convert_head(in, limit, out, same, vector_bytes, i)) return i;
  const SameRanges r = ranges_of(same);
  while (limit - i >= 32) {
    const __m256i v = aligned_vector(reinterpret_cast<uintptr_t>(in + i));
    const uint32_t stop = outside<uint8_t>(v, r);
    if (stop != 0)
      return i + convert_same(in + i, static_cast<size_t>(std::countr_zero(stop)), out + i, same);
    store_widened(out + i, v);
    i += 32;
  }
  return i + convert_same(in + i, limit - i, out + i, same);
}

TVU_AVX2 size_t narrow_run(const unichar* in, size_t limit, uint8_t* out, SameBytes same) {
  if (reinterpret_cast<uintptr_t>(in) % sizeof(unichar) != 0)
    return convert_same(in, limit, out, same);
  size_t i;
  if (!convert_head(in, limit, out, same, vector_bytes, i)) return i;
  const SameRanges r = ranges_of(same);
  // Two vectors a step; the second is loaded only when the first holds no end of the run.
  while (limit - i >= 32) {
    const __m256i a = aligned_vector(reinterpret_cast<uintptr_t>(in + i));
    const uint32_t stop_a = outside<unichar>(a, r);
    if (stop_a != 0)
      return i +
             convert_same(in + i, static_cast<size_t>(std::countr_zero(stop_a)) / 2, out + i, same);
    const __m256i b = aligned_vector(reinterpret_cast<uintptr_t>(in + i + 16));
    const uint32_t stop_b = outside<unichar>(b, r);
    if (stop_b != 0) {
      const size_t n = 16 + static_cast<size_t>(std::countr_zero(stop_b)) / 2;
      return i + convert_same(in + i, n, out + i, same);
    }
    store_narrowed(out + i, a, b);
    i += 32;
  }
  return i + convert_same(in + i, limit - i, out + i, same);
}

}  // namespace tvu::text::avx2

#endif
