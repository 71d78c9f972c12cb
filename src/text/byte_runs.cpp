// The baseline's runs of single bytes and units of the same value: 16 bytes an aligned vector
// with SSE2, one element at a time elsewhere.
#include "text/byte_runs.h"

#include "text/ascii_runs.h"
#include "text/kernel_levels.h"

namespace tvu::text {

#if TVU_TEXT_SSE2
namespace {

constexpr size_t vector_bytes = 16;

// The aligned 16-byte vector at p, which holds the element after the last one converted: the
// load that may take bytes past the input's end.
TVU_READS_PAST_TERMINATOR inline __m128i aligned_vector(const void* p) {
  return _mm_load_si128(static_cast<const __m128i*>(p));
}

// Two mask bits for each 16-bit lane (one for each byte) of v outside `same`.
template <class In>
uint32_t outside(__m128i v, const SameRanges& r) {
  if constexpr (sizeof(In) == 1) {
    const __m128i low = _mm_subs_epu8(_mm_set1_epi8(static_cast<char>(r.low_length)),
                                      _mm_sub_epi8(v, _mm_set1_epi8(1)));
    const __m128i high =
        _mm_subs_epu8(_mm_set1_epi8(static_cast<char>(r.high_length)),
                      _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(r.high_start))));
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(low, high), _mm_setzero_si128())));
  } else {
    const __m128i low = _mm_subs_epu16(_mm_set1_epi16(static_cast<short>(r.low_length)),
                                       _mm_sub_epi16(v, _mm_set1_epi16(1)));
    const __m128i high =
        _mm_subs_epu16(_mm_set1_epi16(static_cast<short>(r.high_length)),
                       _mm_sub_epi16(v, _mm_set1_epi16(static_cast<short>(r.high_start))));
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(low, high), _mm_setzero_si128())));
  }
}

// The run from the first aligned vector on: `store(vector, i)` converts a vector of elements
// that are all in `same`.
template <class In, class Out, class Store>
size_t run_vectors(const In* in, size_t limit, Out* out, SameBytes same, Store store) {
  size_t i;
  if (!convert_head(in, limit, out, same, vector_bytes, i)) return i;
  const SameRanges r = ranges_of(same);
  constexpr size_t step = vector_bytes / sizeof(In);
  while (limit - i >= step) {
    const __m128i v = aligned_vector(in + i);
    const uint32_t stop = outside<In>(v, r);
    if (stop != 0)
      return i + convert_same(in + i, static_cast<size_t>(lowest_set_bit(stop)) / sizeof(In),
                              out + i, same);
    store(v, i);
    i += step;
  }
  return i + convert_same(in + i, limit - i, out + i, same);
}

}  // namespace

size_t baseline_widen_run(const uint8_t* in, size_t limit, unichar* out, SameBytes same) {
  return run_vectors(in, limit, out, same, [out](__m128i v, size_t i) {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
  });
}

size_t baseline_narrow_run(const unichar* in, size_t limit, uint8_t* out, SameBytes same) {
  if (reinterpret_cast<uintptr_t>(in) % sizeof(unichar) != 0)
    return convert_same(in, limit, out, same);
  return run_vectors(in, limit, out, same, [out](__m128i v, size_t i) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
  });
}

#else

size_t baseline_widen_run(const uint8_t* in, size_t limit, unichar* out, SameBytes same) {
  return convert_same(in, limit, out, same);
}

size_t baseline_narrow_run(const unichar* in, size_t limit, uint8_t* out, SameBytes same) {
  return convert_same(in, limit, out, same);
}

#endif

size_t baseline_widen_mapped(const uint8_t* in, size_t limit, unichar* out, const uint8_t* map) {
  return convert_mapped(in, limit, out, map);
}

size_t baseline_narrow_mapped(const unichar* in, size_t limit, uint8_t* out, const uint8_t* map) {
  return convert_mapped(in, limit, out, map);
}

}  // namespace tvu::text
