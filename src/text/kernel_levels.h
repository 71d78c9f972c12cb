#pragma once
// The kernel table of each level and the baseline loops it is made of: for the chooser in
// kernels.cpp and for the tests that run every level.
#include <cstddef>
#include <cstdint>

#include "talvekuni.h"
#include "text/kernels.h"
#include "text/transcode.h"

// The AVX2 level is built with function-level target attributes, so that the rest of the
// library keeps the build's baseline; TVU_TEXT_PORTABLE leaves only the portable loops.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(TVU_TEXT_PORTABLE)
#define TVU_TEXT_AVX2 1
#else
#define TVU_TEXT_AVX2 0
#endif

// The function loads a whole aligned vector that may hold bytes past the end of the input (a
// terminator and what follows it). An aligned load never crosses a page, so this reads only
// mapped memory, but the sanitizers would take the bytes after the end for a fault or a race.
#if defined(__GNUC__) || defined(__clang__)
#define TVU_READS_PAST_TERMINATOR __attribute__((no_sanitize("address", "thread")))
#else
#define TVU_READS_PAST_TERMINATOR
#endif

namespace tvu::text {

extern const Kernels baseline_kernels;
#if TVU_TEXT_AVX2
extern const Kernels avx2_kernels;
extern const Kernels avx512_vbmi_kernels;
#endif

// A terminated input is measured and converted by the baseline a piece at a time, so that
// each piece is still in the cache when it is converted.
inline constexpr size_t measured_piece_bytes = 4096;

// The baseline's counted UTF-16 to UTF-8 loop (utf16_to_utf8), which also gives back how
// many of the characters it was allowed are left.
Transcoded utf16_to_utf8_counting(const unichar* in, size_t in_size, uint8_t* out,
                                  size_t out_room, size_t& characters_left);

// The baseline's scans: one unit at a time.
size_t scalar_length(const unichar* s, size_t limit);
const unichar* scalar_find(const unichar* s, unichar c);
const unichar* scalar_find_last(const unichar* s, unichar c);
size_t scalar_mismatch(const unichar* a, const unichar* b, size_t limit);
size_t scalar_copy(unichar* dest, const unichar* src, size_t limit);

// The baseline's runs of single bytes: SSE2 on x86-64, one element at a time elsewhere.
size_t baseline_widen_run(const uint8_t* in, size_t limit, unichar* out, SameBytes same);
size_t baseline_narrow_run(const unichar* in, size_t limit, uint8_t* out, SameBytes same);
// The baseline's lookups through a map of bytes: one element at a time.
size_t baseline_widen_mapped(const uint8_t* in, size_t limit, unichar* out, const uint8_t* map);
size_t baseline_narrow_mapped(const unichar* in, size_t limit, uint8_t* out, const uint8_t* map);

Transcoded baseline_terminated_utf8_to_utf16(const uint8_t* in, size_t in_limit, unichar* out,
                                             size_t out_room);
Transcoded baseline_terminated_utf16_to_utf8(const unichar* in, uint8_t* out, size_t out_room,
                                             size_t max_characters);

}  // namespace tvu::text
