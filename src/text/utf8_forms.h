#pragma once
// The UTF-8 forms of UTF-16 units, and one character encoded with every check: the step that
// the encoding loops of every level take near the ends of the input and the output, and
// wherever their wide steps cannot decide.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "talvekuni.h"
#include "text/conversion_stop.h"
#include "text/utf16.h"

namespace tvu::text {

// Writes the unit u (0x800..0xFFFF) in three bytes.
inline uint8_t* put3(uint8_t* o, uint32_t u) {
  o[0] = static_cast<uint8_t>(0xE0 | u >> 12);
  o[1] = static_cast<uint8_t>(0x80 | (u >> 6 & 0x3F));
  o[2] = static_cast<uint8_t>(0x80 | (u & 0x3F));
  return o + 3;
}

// Writes the supplementary code point v in four bytes.
inline uint8_t* put4(uint8_t* o, uint32_t v) {
  o[0] = static_cast<uint8_t>(0xF0 | v >> 18);
  o[1] = static_cast<uint8_t>(0x80 | (v >> 12 & 0x3F));
  o[2] = static_cast<uint8_t>(0x80 | (v >> 6 & 0x3F));
  o[3] = static_cast<uint8_t>(0x80 | (v & 0x3F));
  return o + 4;
}

// Encodes the character at p, of which `left` units (at least 1) belong to the input, into o,
// which has room for `room` bytes. Returns Stop::input_end when it was encoded (p and o moved
// past it, `pair` set for a surrogate pair), or why the conversion stops before it: the room
// is checked before U+FFFE and U+FFFF are refused.
inline Stop encode_character(const unichar*& p, size_t left, uint8_t*& o, size_t room,
                             bool& pair) {
  const uint32_t u = *p;
  pair = is_high_surrogate(u) && left >= 2 && is_low_surrogate(p[1]);
  const size_t length = u < 0x80 ? 1 : u < 0x800 ? 2 : pair ? 4 : 3;
  if (room < length) return Stop::output_full;
  if (length == 1) {
    *o++ = static_cast<uint8_t>(u);
  } else if (length == 2) {
    o[0] = static_cast<uint8_t>(0xC0 | u >> 6);
    o[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
    o += 2;
  } else if (length == 3) {
    if (u >= 0xFFFE) return Stop::bad_input;
    o = put3(o, u);
  } else {
    o = put4(o, combine_surrogates(u, p[1]));
  }
  p += pair ? 2 : 1;
  return Stop::input_end;
}

}  // namespace tvu::text
