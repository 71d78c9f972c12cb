#pragma once
// What the AVX2 kernels share: the target attribute that lets a function use AVX2 while the
// rest of the library keeps the build's baseline, and the window over a terminated input that
// finds the terminator one aligned vector ahead of the conversion.
#include "text/kernel_levels.h"

#if TVU_TEXT_AVX2
#include <immintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>

#include "text/utf16.h"

#define TVU_AVX2 __attribute__((target("avx2,bmi,popcnt")))
namespace tvu::text::avx2 {

TVU_AVX2 inline __m128i load128(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
// The aligned 32-byte vector at `block`, which holds at least one byte of the input: the one
// load of the kernels that may take bytes past the input's end.
TVU_AVX2 TVU_READS_PAST_TERMINATOR inline __m256i aligned_vector(uintptr_t block) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(block));
}

// The aligned 16 bytes at `half`, one half of such a vector, in both lanes.
TVU_AVX2 TVU_READS_PAST_TERMINATOR inline __m256i aligned_half_twice(uintptr_t half) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(half)));
}

// Two mask bits for each 16-bit lane of v that is 0 (or one for each 8-bit lane).
template <class Unit>
TVU_AVX2 inline uint32_t zeros_in(__m256i v) {
  const __m256i zero = _mm256_setzero_si256();
  return static_cast<uint32_t>(_mm256_movemask_epi8(
      sizeof(Unit) == 1 ? _mm256_cmpeq_epi8(v, zero) : _mm256_cmpeq_epi16(v, zero)));
}

TVU_AVX2 inline __m256i load256(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
TVU_AVX2 inline uint32_t byte_mask(__m256i v) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(v));
}
TVU_AVX2 inline uint32_t byte_mask(__m128i v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
TVU_AVX2 inline void store128(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
TVU_AVX2 inline void store256(void* p, __m256i v) {
  _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

// The 32 bytes of v, each below 0x100, as 32 units at o.
TVU_AVX2 inline void store_widened(unichar* o, __m256i v) {
  store256(o, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
  store256(o + 16, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
}

// The 32 units of a and b, each below 0x100, as 32 bytes in order.
TVU_AVX2 inline __m256i narrowed(__m256i a, __m256i b) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
}
TVU_AVX2 inline void store_narrowed(uint8_t* o, __m256i a, __m256i b) {
  store256(o, narrowed(a, b));
}

// A terminated input (ended by its first 0 unit, or after `limit` units) seen as far as it is
// known: the units from the conversion's position to `known` are input and none is 0. The
// terminator is looked for in aligned 32-byte vectors, a few ahead of where the conversion
// is, only when a step wants more units than are known; nothing is read beyond the vector
// that holds the terminator.
template <class Unit>
class TerminatedInput {
 public:
  TVU_AVX2 TerminatedInput(const Unit* in, size_t limit)
      : known_(reinterpret_cast<uintptr_t>(in)),
        limit_(limit < (UINTPTR_MAX - known_) / sizeof(Unit) ? known_ + limit * sizeof(Unit)
                                                              : UINTPTR_MAX) {}

  // The number of input units from p (at or before `known`): at least `wanted`, unless the
  // input ends sooner, when it is the exact number that remain.
  TVU_AVX2 size_t available(const Unit* p, size_t wanted) {
    const auto from = reinterpret_cast<uintptr_t>(p);
    if (!ended_ && known_ - from < wanted * sizeof(Unit)) extend(from + wanted * sizeof(Unit));
    return (known_ - from) / sizeof(Unit);
  }

 private:
  static constexpr uintptr_t vector_bytes = 32;
  // How far past the wanted units the terminator is looked for: far enough that the calls
  // that widen the window (one for every 512 bytes of a long input) cost little beside the
  // steps that convert it, and near enough that the vectors are still in the cache then.
  static constexpr uintptr_t lookahead = 16 * vector_bytes;

  TVU_AVX2 static uint32_t zeros_at(uintptr_t block) { return zeros_in<Unit>(aligned_vector(block)); }

  // Makes `known` reach `target` (a byte address), or the terminator or the limit before it.
  // Out of line, so that the loops that call `available` stay small.
  [[gnu::noinline]] TVU_AVX2 void extend(uintptr_t target) {
    if (known_ >= limit_) {
      ended_ = true;
      return;
    }
    target = target + lookahead < target ? UINTPTR_MAX : target + lookahead;
    uintptr_t end;
    bool terminator;
    if (known_ % sizeof(Unit) != 0) {
      // Units that straddle vectors: measured one at a time.
      const auto* from = reinterpret_cast<const Unit*>(known_);
      const size_t most = ((target < limit_ ? target : limit_) - known_) / sizeof(Unit) + 1;
      const size_t units = length_bounded<Unit>(from, most);
      terminator = units < most;
      end = known_ + units * sizeof(Unit);
    } else {
      uintptr_t block = known_ & ~(vector_bytes - 1);
      uint32_t found = zeros_at(block) >> (known_ - block);
      end = known_;
      while (found == 0) {
        block += vector_bytes;
        end = block;
        if (block >= target || block >= limit_) break;
        found = zeros_at(block);
      }
      terminator = found != 0;
      if (terminator) end += static_cast<uint32_t>(std::countr_zero(found));
    }
    if (end >= limit_) {
      end = limit_;
      terminator = true;
    }
    known_ = end;
    ended_ = terminator;
  }

  uintptr_t known_;
  const uintptr_t limit_;  // the byte address the limit ends at (UINTPTR_MAX: none)
  bool ended_ = false;
};

// How many units the baseline's loop takes after a wide step could not decide: twice as many
// after each such step in a row, so that text the wide steps do not fit (four-byte forms,
// surrogate pairs close together) pays little for the tries.
class FallbackSpan {
 public:
  constexpr FallbackSpan(size_t first, size_t last) : first_(first), last_(last), units_(first) {}
  size_t units() const { return units_; }
  void widen() {
    if (units_ < last_) units_ *= 2;
  }
  void reset() { units_ = first_; }

 private:
  size_t first_, last_, units_;
};

// Controls of _mm_shuffle_epi8 for each 8-bit mask: bytes picked in order, 0x80 (a zero byte)
// after them. Made while compiling.
struct ShuffleTable {
  alignas(16) uint8_t control[256][16];
};

TVU_AVX2 inline __m128i shuffle_control(const ShuffleTable& table, uint32_t index) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(table.control[index]));
}

// Picks, for each mask, the byte counts `length(mask, i)` from the front of each of `slots`
// slots of 16 / slots bytes.
template <class Length>
constexpr ShuffleTable make_shuffle_table(int slots, Length length) {
  ShuffleTable t{};
  const int slot_bytes = 16 / slots;
  for (int mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (int i = 0; i < slots; ++i)
      for (int k = 0; k < length(mask, i); ++k)
        t.control[mask][n++] = static_cast<uint8_t>(slot_bytes * i + k);
    while (n < 16) t.control[mask][n++] = 0x80;
  }
  return t;
}

constexpr int bit(int mask, int i) { return mask >> i & 1; }

// The 16-bit lanes whose mask bit is set.
inline constexpr ShuffleTable kept_units =
    make_shuffle_table(8, [](int mask, int i) { return 2 * bit(mask, i); });
// Eight units as byte pairs (lead or ASCII byte, continuation byte): the continuation byte of
// each unit whose mask bit is set (the units from 0x80 up).
inline constexpr ShuffleTable utf8_from_pairs =
    make_shuffle_table(8, [](int mask, int i) { return 1 + bit(mask, i); });
// Four units as 32-bit slots of three bytes: one byte, one more for a unit from 0x80 up (bits
// 0..3 of the mask), one more from 0x800 up (bits 4..7).
inline constexpr ShuffleTable utf8_from_triples = make_shuffle_table(
    4, [](int mask, int i) { return 1 + bit(mask, i) + bit(mask, i + 4); });

}  // namespace tvu::text::avx2

#endif
