#pragma once
// One UTF-8 sequence decoded with every check: the step that the decoding loops of every
// level take near the ends of the input and the output, and wherever their wide steps cannot
// decide.
#include <cstddef>
#include <cstdint>

#include "talvekuni.h"
#include "text/conversion_stop.h"
#include "text/utf16.h"

namespace tvu::text {

// Whether every byte given is a continuation byte (10xxxxxx), tested together without a
// branch per byte.
template <class... Bytes>
constexpr bool all_continuations(Bytes... b) {
  return (((static_cast<uint32_t>(b) ^ 0x80u) | ...) & 0xC0u) == 0;
}

// Decodes the sequence at p, of which `left` bytes (at least 1) belong to the input, into o,
// which has room for `room` units. Returns Stop::input_end when it was decoded (p and o moved
// past it, `overlong` set for an overlong form), or why the conversion stops before it. The
// room for one unit is checked before the lead byte, for the second unit of a four-byte
// sequence after its continuation bytes.
inline Stop decode_sequence(const uint8_t*& p, size_t left, unichar*& o, size_t room,
                            bool& overlong) {
  if (room == 0) return Stop::output_full;
  const uint32_t b = *p;
  size_t length;
  uint32_t v;
  if (b < 0x80) {
    length = 1, v = b;
  } else if (b < 0xC0) {
    return Stop::bad_input;
  } else if (b < 0xE0) {
    length = 2, v = b & 0x1F;
  } else if (b < 0xF0) {
    length = 3, v = b & 0x0F;
  } else if (b < 0xF8) {
    length = 4, v = b & 0x07;
  } else {
    return Stop::bad_input;
  }
  bool complete = left >= length;
  for (size_t k = 1; complete && k < length; ++k) {
    complete = all_continuations(p[k]);
    v = v << 6 | (p[k] & 0x3Fu);
  }
  if (!complete) return Stop::bad_input;
  if (length == 4) {
    if (room < 2) return Stop::output_full;
    if (v > code_point_last) return Stop::bad_input;
  }
  constexpr uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  overlong |= v < shortest[length];
  if (v < supplementary_first) {
    *o++ = static_cast<unichar>(v);
  } else {
    o[0] = high_surrogate_of(v);
    o[1] = low_surrogate_of(v);
    o += 2;
  }
  p += length;
  return Stop::input_end;
}

// The first `size` bytes of a piece of a longer input, less the start of a sequence that
// would go on past them, so that no sequence is cut between two pieces.
inline size_t whole_sequences(const uint8_t* piece, size_t size) {
  for (size_t k = 1; k <= 3 && k <= size; ++k) {
    const uint32_t b = piece[size - k];
    if ((b & 0xC0) == 0x80) continue;
    const size_t needed = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 1;
    return needed > k ? size - k : size;
  }
  return size;
}

}  // namespace tvu::text
