#pragma once
// The kernels of the AVX2 level, for its table and for the levels above that keep them.
#include "text/avx2/avx2_support.h"

#if TVU_TEXT_AVX2

namespace tvu::text::avx2 {

Transcoded terminated_utf8_to_utf16(const uint8_t* in, size_t in_limit, unichar* out,
                                    size_t out_room);
Transcoded terminated_utf16_to_utf8(const unichar* in, uint8_t* out, size_t out_room,
                                    size_t max_characters);
size_t length(const unichar* s, size_t limit);
const unichar* find(const unichar* s, unichar c);
const unichar* find_last(const unichar* s, unichar c);
size_t mismatch(const unichar* a, const unichar* b, size_t limit);
size_t copy(unichar* dest, const unichar* src, size_t limit);
size_t widen_run(const uint8_t* in, size_t limit, unichar* out, SameBytes same);
size_t narrow_run(const unichar* in, size_t limit, uint8_t* out, SameBytes same);
size_t widen_mapped(const uint8_t* in, size_t limit, unichar* out, const uint8_t* map);
size_t narrow_mapped(const unichar* in, size_t limit, uint8_t* out, const uint8_t* map);

// The table of the level, constant so that the levels above can be made from it while
// compiling.
inline constexpr Kernels table = {
    KernelLevel::avx2,
    terminated_utf8_to_utf16,
    terminated_utf16_to_utf8,
    length,
    find,
    find_last,
    mismatch,
    copy,
    widen_run,
    narrow_run,
    widen_mapped,
    narrow_mapped,
};

}  // namespace tvu::text::avx2

#endif
