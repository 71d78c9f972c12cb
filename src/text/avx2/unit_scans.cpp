// The scans of UTF-16 strings a 32-byte aligned vector at a time: each vector is looked at
// for the terminator (and the unit searched for) before the next is loaded, so that nothing
// is read past the vector that holds the terminator. Strings at an odd address, whose units
// straddle vectors, take the baseline's loops.
#include "text/avx2/avx2_support.h"

#if TVU_TEXT_AVX2

namespace tvu::text::avx2 {
namespace {

constexpr uintptr_t vector_bytes = 32;

TVU_AVX2 uintptr_t address_of(const unichar* s) { return reinterpret_cast<uintptr_t>(s); }
TVU_AVX2 const unichar* at_address(uintptr_t a) { return reinterpret_cast<const unichar*>(a); }

// Two mask bits for each unit of v that is c.
TVU_AVX2 uint32_t units_equal(__m256i v, __m256i c) {
  return byte_mask(_mm256_cmpeq_epi16(v, c));
}

// The index of the lowest and of the highest set bit of a mask that is not 0.
TVU_AVX2 uint32_t lowest_bit(uint32_t mask) { return static_cast<uint32_t>(std::countr_zero(mask)); }
TVU_AVX2 uint32_t highest_bit(uint32_t mask) {
  return 31 - static_cast<uint32_t>(std::countl_zero(mask));
}

// The byte address `units` units after s, or the top of memory when that lies past it.
TVU_AVX2 uintptr_t end_of_limit(uintptr_t s, size_t units) {
  return units < (UINTPTR_MAX - s) / sizeof(unichar) ? s + units * sizeof(unichar) : UINTPTR_MAX;
}

}  // namespace

TVU_AVX2 size_t length(const unichar* s, size_t limit) {
  const uintptr_t start = address_of(s);
  if (start % sizeof(unichar) != 0 || limit == 0) return scalar_length(s, limit);
  const uintptr_t end = end_of_limit(start, limit);
  uintptr_t block = start & ~(vector_bytes - 1);
  uintptr_t base = start;
  uint32_t zeros = zeros_in<unichar>(aligned_vector(block)) >> (start - block);
  while (zeros == 0) {
    block += vector_bytes;
    if (block >= end) return limit;
    base = block;
    zeros = zeros_in<unichar>(aligned_vector(block));
  }
  const size_t found = (base + lowest_bit(zeros) - start) / sizeof(unichar);
  return found < limit ? found : limit;
}

TVU_AVX2 const unichar* find(const unichar* s, unichar c) {
  const uintptr_t start = address_of(s);
  if (start % sizeof(unichar) != 0) return scalar_find(s, c);
  const __m256i wanted = _mm256_set1_epi16(static_cast<short>(c));
  uintptr_t block = start & ~(vector_bytes - 1);
  __m256i v = aligned_vector(block);
  uint32_t hits = (zeros_in<unichar>(v) | units_equal(v, wanted)) >> (start - block);
  if (hits != 0) return at_address(start + lowest_bit(hits));
  while (true) {
    block += vector_bytes;
    v = aligned_vector(block);
    hits = zeros_in<unichar>(v) | units_equal(v, wanted);
    if (hits != 0) return at_address(block + lowest_bit(hits));
  }
}

TVU_AVX2 const unichar* find_last(const unichar* s, unichar c) {
  const uintptr_t start = address_of(s);
  if (start % sizeof(unichar) != 0) return scalar_find_last(s, c);
  const __m256i wanted = _mm256_set1_epi16(static_cast<short>(c));
  const unichar* last = nullptr;
  uintptr_t block = start & ~(vector_bytes - 1);
  uintptr_t base = start;
  __m256i v = aligned_vector(block);
  uint32_t zeros = zeros_in<unichar>(v) >> (start - block);
  uint32_t hits = units_equal(v, wanted) >> (start - block);
  while (true) {
    // Only the hits before the first terminator count.
    if (zeros != 0) hits &= (zeros & (0u - zeros)) - 1;
    if (hits != 0) last = at_address(base + (highest_bit(hits) & ~1u));
    if (zeros != 0) return last;
    block += vector_bytes;
    base = block;
    v = aligned_vector(block);
    zeros = zeros_in<unichar>(v);
    hits = units_equal(v, wanted);
  }
}

TVU_AVX2 size_t mismatch(const unichar* a, const unichar* b, size_t limit) {
  TerminatedInput<unichar> first(a, limit);
  TerminatedInput<unichar> second(b, limit);
  size_t i = 0;
  // Sixteen units at a time while both strings are known to go on without a terminator.
  while (first.available(a + i, 16) >= 16 && second.available(b + i, 16) >= 16) {
    const uint32_t differ = ~units_equal(load256(a + i), load256(b + i));
    if (differ != 0) return i + lowest_bit(differ) / 2;
    i += 16;
  }
  return i + scalar_mismatch(a + i, b + i, limit - i);
}

TVU_AVX2 size_t copy(unichar* dest, const unichar* src, size_t limit) {
  if (address_of(src) % sizeof(unichar) != 0) return scalar_copy(dest, src, limit);
  // One unit at a time up to the first aligned vector, then a vector at a time while it holds
  // no terminator and the limit takes it whole.
  size_t i = 0;
  while (i < limit && address_of(src + i) % vector_bytes != 0) {
    if (src[i] == 0) return i;
    dest[i] = src[i];
    ++i;
  }
  while (limit - i >= 16) {
    const __m256i v = aligned_vector(address_of(src + i));
    if (zeros_in<unichar>(v) != 0) break;
    store256(dest + i, v);
    i += 16;
  }
  return i + scalar_copy(dest + i, src + i, limit - i);
}

}  // namespace tvu::text::avx2

#endif
