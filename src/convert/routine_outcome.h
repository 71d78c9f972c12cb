#pragma once
// How every converter routine ends: terminate the output, report the count (terminator
// included) and the stop position, and pick the result from what happened on the way.
#include <cstdint>

#include "talvekuni.h"

namespace tvu::convert {

enum class Ending {
  input_done,        // stopped at the input's NUL, or the output filled at the very end
  output_full,       // the output filled while input remained
  stopped_unmapped,  // option bit 0: stopped before a character that cannot be converted
};

constexpr int32_t result_of(Ending ending, bool substituted) {
  switch (ending) {
    case Ending::stopped_unmapped: return UNIRC_CVT_SUBSTITUTED;
    case Ending::output_full:
      return substituted ? UNIRC_CVT_SUBSTITUTED_AND_SHORT : UNIRC_CVT_OUTPUT_TOO_SMALL;
    case Ending::input_done: break;
  }
  return substituted ? UNIRC_CVT_SUBSTITUTED : UNIRC_OK;
}

// `out` is the next free output element (there is always room for the terminator there).
template <class Out, class In>
int32_t finish(Out* output, Out* out, const In* in, const In** stop, int32_t* count,
               bool substituted, Ending ending) {
  *out = 0;
  *count = static_cast<int32_t>(out - output) + 1;
  *stop = in;
  return result_of(ending, substituted);
}

// The ending of a loop that left off at `in` without stopping on purpose.
template <class In>
Ending ending_at(const In* in) {
  return *in != 0 ? Ending::output_full : Ending::input_done;
}

}  // namespace tvu::convert
