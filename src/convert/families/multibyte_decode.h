#pragma once
// The conversion to UTF-16 that the EUC-TW and GB 18030 families share: a byte below 0x80 is
// itself; every other character is read by the family.
#include <cstdint>

#include "convert/families/family_outcome.h"

namespace tvu::convert {

// What a family read at the input: the character's unit (0 = unmapped) and its length.
struct ReadCharacter {
  uint32_t unit;
  uint32_t length;
};

// `read(in, character)` reads the character that starts with a byte from 0x80 up; false for
// input that cannot be converted, before which the conversion stops. An unmapped character
// is substituted or, with option bit 0, stops the conversion.
template <class Read>
int32_t decode_multibyte(unichar* output, int32_t output_size, const uint8_t* input,
                         const uint8_t** stop, int32_t* count, const Substitutes& substitutes,
                         Read read) {
  unichar* out = output;
  unichar* const end = output + (output_size - 1);
  const uint8_t* in = input;
  bool substituted = false;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t byte = *in;
    if (byte == 0) break;
    if (out == end) {
      why = Stop::output_full;
      break;
    }
    if (byte < 0x80) {
      *out++ = static_cast<unichar>(byte);
      ++in;
      continue;
    }
    ReadCharacter character;
    if (!read(in, character)) {
      why = Stop::bad_input;
      break;
    }
    if (!replace_if_unmapped(character.unit, substituted, substitutes)) {
      why = Stop::unmapped;
      break;
    }
    *out++ = static_cast<unichar>(character.unit);
    in += character.length;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

}  // namespace tvu::convert
