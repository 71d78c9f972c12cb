// UTF-16 to and from UTF-32.
#include "talvekuni.h"
#include "text/terminated_strings.h"
#include "text/transcode.h"
#include "text/utf16.h"

namespace tvu::text {

// Each pass converts one whole character or stops before it, so `r` is on a character boundary at
// every exit. Room is tested before the unit is read: with the output full, even an unpaired
// surrogate gives output_full, not bad_input.
Transcoded utf16_to_utf32(const unichar* in, size_t in_size, uint32_t* out, size_t out_room) {
  size_t r = 0;
  size_t w = 0;
  Stop stop = Stop::input_end;
  while (r < in_size) {
    if (w == out_room) {
      stop = Stop::output_full;
      break;
    }
    const uint32_t u = in[r];
    if (!is_surrogate(u)) {
      out[w++] = u;
      ++r;
    } else if (is_high_surrogate(u) && in_size - r >= 2 && is_low_surrogate(in[r + 1])) {
      // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
      out[w++] = combine_surrogates(u, in[r + 1]);
      r += 2;
    } else {
      stop = Stop::bad_input;
      break;
    }
  }
  return {r, w, stop, false};
}

Transcoded utf32_to_utf16(const uint32_t* in, size_t in_size, unichar* out, size_t out_room) {
  size_t r = 0;
  size_t w = 0;
  Stop stop = Stop::input_end;
  for (; r < in_size; ++r) {
    if (w == out_room) {
      stop = Stop::output_full;
      break;
    }
    const uint32_t v = in[r];
    if (v < supplementary_first) {
      out[w++] = static_cast<unichar>(v);
      continue;
    }
    // Tested before the room for a pair, so a value out of range gives bad_input even when just
    // one unit is left.
    if (v > code_point_last) {
      stop = Stop::bad_input;
      break;
    }
    // A pair is never split: with one unit left, neither half is written and `r` stays at this
    // value.
    if (out_room - w < 2) {
      stop = Stop::output_full;
      break;
    }
    out[w] = high_surrogate_of(v);
    out[w + 1] = low_surrogate_of(v);
    w += 2;
  }
  return {r, w, stop, false};
}

}  // namespace tvu::text

extern "C" TVU_API int32_t TVU_CALL uniutf32_unicodeToUTF32(uint32_t* out, const unichar* in) {
  if (out == nullptr || in == nullptr) return tvu::text::utf_null_pointer;
  const uint32_t u = in[0];
  if (!tvu::text::is_surrogate(u)) {
    *out = u;
    return 0;
  }
  // in[1] is read only after a high surrogate, so a string holding just its terminator is not read
  // past.
  if (!tvu::text::is_high_surrogate(u) || !tvu::text::is_low_surrogate(in[1])) {
    return tvu::text::utf_ill_formed;
  }
  *out = tvu::text::combine_surrogates(u, in[1]);
  return 0;
}

extern "C" TVU_API int32_t TVU_CALL uniutf32_unistrToUTF32(uint32_t* out, int32_t out_size,
                                                          const unichar* in,
                                                          const unichar** stop) {
  if (out == nullptr || in == nullptr) return tvu::text::utf_null_pointer;
  // One output element takes at most two units: out_size 11 leaves room for 10, so at most 21
  // units are measured. The extra unit lets the core tell a full output from the input's end.
  return tvu::text::convert_terminated(out, out_size, in, stop, SIZE_MAX, 2, false,
                                       tvu::text::utf16_to_utf32);
}

// `out` must have room for three units, since a supplementary value stores a pair and a
// terminator.
extern "C" TVU_API int32_t TVU_CALL uniutf32_unicodeFromUTF32(unichar* out, uint32_t value) {
  if (out == nullptr) return tvu::text::utf_null_pointer;
  if (value > tvu::text::code_point_last) return tvu::text::utf_ill_formed;
  if (value < tvu::text::supplementary_first) {
    out[0] = static_cast<unichar>(value);
    out[1] = 0;
    return 0;
  }
  out[0] = tvu::text::high_surrogate_of(value);
  out[1] = tvu::text::low_surrogate_of(value);
  out[2] = 0;
  return 0;
}

extern "C" TVU_API int32_t TVU_CALL uniutf32_unistrFromUTF32(unichar* out, int32_t out_size,
                                                            const uint32_t* in,
                                                            const uint32_t** stop) {
  if (out == nullptr || in == nullptr) return tvu::text::utf_null_pointer;
  // Each value needs at least one output unit, hence the factor 1. On failure no terminator is
  // written.
  return tvu::text::convert_terminated(out, out_size, in, stop, SIZE_MAX, 1, false,
                                       tvu::text::utf32_to_utf16);
}
