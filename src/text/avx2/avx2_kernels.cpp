// The kernel table of the AVX2 level.
#include "text/avx2/avx2_support.h"

#if TVU_TEXT_AVX2

namespace tvu::text {

namespace avx2 {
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
}  // namespace avx2

const Kernels avx2_kernels = {
    KernelLevel::avx2,
    avx2::terminated_utf8_to_utf16,
    avx2::terminated_utf16_to_utf8,
    avx2::length,
    avx2::find,
    avx2::find_last,
    avx2::mismatch,
    avx2::copy,
    avx2::widen_run,
    avx2::narrow_run,
    avx2::widen_mapped,
    avx2::narrow_mapped,
};

}  // namespace tvu::text

#endif
