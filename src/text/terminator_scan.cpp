// The terminator scan of terminator_scan.h: aligned blocks with SSE2, a unit at a time
// elsewhere and for a string that does not start on a unit boundary.
#include "text/terminator_scan.h"

#include <bit>
#include <cstdint>

#include "text/ascii_runs.h"

namespace tvu::text {
namespace {

size_t find_unit_by_unit(const unichar* s, unichar other, size_t limit) {
  size_t n = 0;
  while (n < limit && s[n] != 0 && s[n] != other) ++n;
  return n;
}

#if TVU_TEXT_SSE2
#if defined(__GNUC__) || defined(__clang__)
#define TVU_READS_WHOLE_BLOCKS __attribute__((no_sanitize_address))
#else
#define TVU_READS_WHOLE_BLOCKS
#endif

// The bytes of the block at `at` that belong to a 0x0000 unit or to a unit `wanted`, a bit
// each. A function of its own rather than a lambda, which would not share the attribute.
TVU_READS_WHOLE_BLOCKS inline uint32_t block_hits(const __m128i* at, __m128i wanted) {
  const __m128i v = _mm_load_si128(at);
  return static_cast<uint32_t>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi16(v, _mm_setzero_si128()), _mm_cmpeq_epi16(v, wanted))));
}

TVU_READS_WHOLE_BLOCKS size_t find_in_blocks(const unichar* s, unichar other, size_t limit) {
  const auto start = reinterpret_cast<uintptr_t>(s);
  const auto* block = reinterpret_cast<const __m128i*>(start & ~uintptr_t{15});
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(other));
  const auto hits = [wanted](const __m128i* at) { return block_hits(at, wanted); };
  // The bytes of the first block before the string are not looked at.
  uint32_t found = hits(block) & (0xFFFFu << (start & 15));
  size_t looked_at = (16 - (start & 15)) / sizeof(unichar);  // units of s in the blocks read
  // Four blocks a round, each looked at before the next is read; the limit, which the
  // string goes on past while no terminator is found, once a round.
  while (found == 0 && looked_at < limit) {
    if ((found = hits(++block)) != 0 || (found = hits(++block)) != 0 ||
        (found = hits(++block)) != 0)
      break;
    found = hits(++block);
    looked_at += 4 * 16 / sizeof(unichar);
  }
  if (found == 0) return limit;
  const size_t n = (reinterpret_cast<uintptr_t>(block) +
                    static_cast<uintptr_t>(std::countr_zero(found)) - start) /
                   sizeof(unichar);
  return n < limit ? n : limit;
}
#endif

}  // namespace

size_t find_terminator_or(const unichar* s, unichar other, size_t limit) {
  if (limit == 0) return 0;
#if TVU_TEXT_SSE2
  if (reinterpret_cast<uintptr_t>(s) % sizeof(unichar) == 0) return find_in_blocks(s, other, limit);
#endif
  return find_unit_by_unit(s, other, limit);
}

}  // namespace tvu::text
