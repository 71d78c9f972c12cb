#pragma once
// How every converter family's routine ends: the output terminated, the count (terminator
// included) and the stop position reported, the result picked from what happened.
#include <cstdint>

#include "talvekuni.h"

namespace tvu::convert {

enum class Stop : uint8_t {
  input_end,    // at the input's NUL
  output_full,  // the output filled while input remained
  unmapped,     // option bit 0: before a character that cannot be converted
  bad_input,    // before input that cannot be converted at all
};

constexpr int32_t family_result(Stop why, bool substituted) {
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
  return family_result(why, substituted);
}

// What a family reads from its handle besides the tables.
struct Substitutes {
  uint8_t byte;                // single-byte substitution
  uint16_t pair;               // double-byte substitution, written high byte first
  bool stop_at_unmapped;       // option bit 0
  uint32_t user_defined_size;  // units from U+E000 mapped by rule to user-defined codes
};

constexpr unichar replacement_unit = 0xFFFD;

// An unmapped character (unit 0) becomes the replacement unit, or with option bit 0 stops
// the conversion; either way it counts as substituted. False when the conversion stops.
inline bool replace_if_unmapped(uint32_t& unit, bool& substituted, const Substitutes& substitutes) {
  if (unit != 0) [[likely]]
    return true;
  substituted = true;
  if (substitutes.stop_at_unmapped) return false;
  unit = replacement_unit;
  return true;
}

// U+FFFE and U+FFFF cannot be converted by any multibyte family.
constexpr bool is_noncharacter(uint32_t unit) { return unit >= 0xFFFE; }

}  // namespace tvu::convert
