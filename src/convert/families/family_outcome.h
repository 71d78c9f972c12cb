#pragma once
// How every converter routine ends: the output terminated, the count (terminator included)
// and the stop position reported, the result picked from why the conversion stopped and
// whether anything was substituted on the way.
#include <cstdint>

#include "talvekuni.h"
#include "text/conversion_stop.h"

namespace tvu::convert {

using text::Stop;

constexpr int32_t conversion_result(Stop why, bool substituted) {
  switch (why) {
    case Stop::bad_input:
      return UNIRC_CVT_BAD_INPUT;
    case Stop::unmapped:
      return UNIRC_CVT_SUBSTITUTED;
    case Stop::output_full:
      return substituted ? UNIRC_CVT_SUBSTITUTED_AND_SHORT : UNIRC_CVT_OUTPUT_TOO_SMALL;
    case Stop::input_end:
      break;
  }
  return substituted ? UNIRC_CVT_SUBSTITUTED : UNIRC_OK;
}

// `out` is the next free output element; the routines always keep room for the terminator.
template <class Out, class In>
inline int32_t end_conversion(Out* output, Out* out, const In* in, const In** stop, int32_t* count,
                              Stop why, bool substituted) {
  *out = 0;
  *count = static_cast<int32_t>(out - output) + 1;
  *stop = in;
  return conversion_result(why, substituted);
}

// Why a loop stopped that left off at `in` without stopping on purpose: the output filled
// while input remained, or the input ended (the output may have filled at its very end).
template <class In>
constexpr Stop why_stopped_at(const In* in) {
  return *in != 0 ? Stop::output_full : Stop::input_end;
}

// What a family reads from its handle besides the tables.
struct Substitutes {
  uint8_t byte;                // single-byte substitution
  uint16_t pair;               // double-byte substitution, written high byte first
  bool stop_at_unmapped;       // option bit 0
  uint32_t user_defined_size;  // units from U+E000 mapped by rule to user-defined codes
};

constexpr unichar replacement_unit = 0xFFFD;

// To UTF-16: an unmapped character (unit 0) becomes the replacement unit, or with option
// bit 0 stops the conversion; either way it counts as substituted. False when the
// conversion stops.
inline bool replace_if_unmapped(uint32_t& unit, bool& substituted, const Substitutes& substitutes) {
  if (unit != 0) [[likely]]
    return true;
  substituted = true;
  if (substitutes.stop_at_unmapped) return false;
  unit = replacement_unit;
  return true;
}

// From UTF-16: an unmapped unit (code 0) takes `substitution`, or with option bit 0 stops
// the conversion and counts as substituted. False when the conversion stops. `substitute`
// tells that the code is the substitution, which counts once it is written (the output may
// have no room for it).
inline bool substitute_if_unmapped(uint32_t& code, uint32_t substitution, bool& substitute,
                                   bool& substituted, const Substitutes& substitutes) {
  if (code != 0) [[likely]]
    return true;
  if (substitutes.stop_at_unmapped) {
    substituted = true;
    return false;
  }
  substitute = true;
  code = substitution;
  return true;
}

// U+FFFE and U+FFFF cannot be converted by any multibyte family.
constexpr bool is_noncharacter(uint32_t unit) { return unit >= 0xFFFE; }

}  // namespace tvu::convert
