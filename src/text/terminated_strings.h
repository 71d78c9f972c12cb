#pragma once
// What the exported string conversions share: the output size and stop rules, and the
// bounded scan for the input's terminator.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/transcode.h"
#include "text/utf16.h"

namespace tvu::text {

// The results of the UTF-8 and UTF-32 functions.
inline constexpr int32_t utf_ill_formed = -1;
inline constexpr int32_t utf_output_too_small = -2;
inline constexpr int32_t utf_no_successor_in_plane = -3;
inline constexpr int32_t utf_no_successor = -4;
inline constexpr int32_t utf_overlong = -5;
// A null buffer or string: this family's own results have no code for it, so it gives the
// library's code for a null pointer, which no caller can take for one of the codes above.
// Nothing is read or written, the stop output included.
inline constexpr int32_t utf_null_pointer = UNIRC_NULL_POINTER;

// A terminated input needs to be scanned only as far as an output of `room` units can take
// characters from it: `units_per_output_unit` input units at most for each output unit, and
// one unit more to look at.
inline size_t scan_limit(size_t room, size_t units_per_output_unit) {
  if (room >= (SIZE_MAX - 1) / units_per_output_unit) return SIZE_MAX;
  return room * units_per_output_unit + 1;
}

inline size_t terminated_length(const uint8_t* s, size_t limit) {
  return strnlen(reinterpret_cast<const char*>(s), limit);
}
template <class Unit>
inline size_t terminated_length(const Unit* s, size_t limit) {
  return length_bounded(s, limit);
}

// The length of the terminated input (or of its first `in_limit` units), measured only as
// far as an output with room for `room` units can take characters from it.
template <class In>
size_t measured_length(const In* in, size_t in_limit, size_t room, size_t input_per_output) {
  const size_t scan = scan_limit(room, input_per_output);
  return terminated_length(in, in_limit < scan ? in_limit : scan);
}

// Applies the common rules after a core ran over a terminated input into an output of
// `out_size` units (room kept for the terminator): the stop output, the terminator (on
// failure only when `terminate_on_failure`), and the result. An output size below 1 stops
// at the input and writes nothing.
template <class In, class Out>
int32_t finish_conversion(Out* out, int32_t out_size, const In* in, const In** stop,
                          const Transcoded& t, bool terminate_on_failure) {
  if (out_size < 1) {
    if (stop != nullptr) *stop = in;
    return utf_output_too_small;
  }
  if (stop != nullptr) *stop = in + t.read;
  if (t.stop == Stop::input_end || terminate_on_failure) out[t.written] = 0;
  switch (t.stop) {
    case Stop::input_end: break;
    // An overlong form already passed is told before the full output: it cannot be found
    // again by a caller that goes on from the stop, while the stop short of the input's end
    // still shows that the output filled.
    case Stop::output_full: return t.overlong ? utf_overlong : utf_output_too_small;
    case Stop::unmapped:  // no core stops there
    case Stop::bad_input: return utf_ill_formed;
  }
  return t.overlong ? utf_overlong : static_cast<int32_t>(t.written);
}

// Runs `core(in, out, room)` over a terminated input into an output of `out_size` units, with
// room kept for the terminator, and applies the common rules.
template <class In, class Out, class Core>
int32_t run_terminated(Out* out, int32_t out_size, const In* in, const In** stop,
                       bool terminate_on_failure, Core core) {
  if (out_size < 1) return finish_conversion(out, out_size, in, stop, {}, terminate_on_failure);
  return finish_conversion(out, out_size, in, stop,
                           core(in, out, static_cast<size_t>(out_size) - 1),
                           terminate_on_failure);
}

// Runs the counted `core` over the terminated input (or its first `in_limit` units), measured
// first as far as an output of this size can take characters from it.
template <class In, class Out, class Core>
int32_t convert_terminated(Out* out, int32_t out_size, const In* in, const In** stop,
                           size_t in_limit, size_t input_per_output, bool terminate_on_failure,
                           Core core) {
  return run_terminated(out, out_size, in, stop, terminate_on_failure,
                        [&](const In* input, Out* output, size_t room) {
                          return core(input, measured_length(input, in_limit, room,
                                                             input_per_output),
                                      output, room);
                        });
}

}  // namespace tvu::text
