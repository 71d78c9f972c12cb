#pragma once
// The loops that the EUC, GB 18030 and double-byte EBCDIC families share: the bytes and units
// below a family's bound are themselves; every other character is read or written by the
// family.
#include <cstdint>

#include "convert/families/family_outcome.h"
#include "frame/byte_swap.h"

namespace tvu::convert {

// What a family read at the input: the character (0 = unmapped; above U+FFFF it is written
// as a surrogate pair) and its length.
struct ReadCharacter {
  uint32_t unit;
  uint32_t length;
};

// `read(in, character)` reads the character that starts with a byte from `itself_below` up
// (the bytes below are their own units; 1: only the terminator); false for input that
// cannot be converted, before which the conversion stops. An unmapped character is
// substituted or, with option bit 0, stops the conversion.
template <uint32_t itself_below, class Read>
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
    if (byte < itself_below) {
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
    if (character.unit > 0xFFFF) [[unlikely]] {
      if (end - out < 2) {
        why = Stop::output_full;
        break;
      }
      const uint32_t offset = character.unit - 0x10000;
      *out++ = static_cast<unichar>(0xD800 + (offset >> 10));
      character.unit = 0xDC00 + (offset & 0x3FF);
    }
    *out++ = static_cast<unichar>(character.unit);
    in += character.length;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

// A code as the family writes it: `length` (1, 2 or 4) bytes, high byte first; code and
// length 0 when the unit has no mapping, length `unwritable` when the unit cannot be
// converted at all.
struct WrittenCode {
  uint32_t code;
  uint32_t length;
};
constexpr uint32_t unwritable = 0xFF;

// The length of the codes of a family whose codes all have the same length; any_length when
// they differ.
constexpr uint32_t any_length = 0;

// Whether a family writes a surrogate pair as one character (a code point above U+FFFF given
// to its `write`) or each surrogate as a unit of its own.
enum class SurrogatePairs { as_units, as_characters };

// `write(unit)` gives the code of a unit from `itself_below` up (the units below are their
// own bytes; 1: only the terminator). An unmapped unit is written as the double-byte
// substitution or, with option bit 0, stops the conversion; U+FFFE and U+FFFF stop it as bad
// input. When every code has `code_length` bytes, an output without room for one stops the
// conversion before the unit is looked up.
template <uint32_t itself_below, uint32_t code_length,
          SurrogatePairs pairs = SurrogatePairs::as_units, class Write>
int32_t encode_multibyte(uint8_t* output, int32_t output_size, const unichar* input,
                         const unichar** stop, int32_t* count, const Substitutes& substitutes,
                         Write write) {
  uint8_t* out = output;
  uint8_t* const end = output + (output_size - 1);
  const unichar* in = input;
  bool substituted = false;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t c = *in;
    if (c < itself_below) {
      if (c == 0) break;
      if (out == end) {
        why = Stop::output_full;
        break;
      }
      *out++ = static_cast<uint8_t>(c);
      ++in;
      continue;
    }
    if (is_noncharacter(c)) {
      why = Stop::bad_input;
      break;
    }
    if constexpr (code_length != any_length) {
      if (static_cast<uint32_t>(end - out) < code_length) {
        why = Stop::output_full;
        break;
      }
    }
    uint32_t units = 1;
    uint32_t character = c;
    if constexpr (pairs == SurrogatePairs::as_characters) {
      if (c >= 0xD800 && c < 0xDC00 && in[1] >= 0xDC00 && in[1] < 0xE000) [[unlikely]] {
        character = 0x10000 + ((c - 0xD800) << 10) + (in[1] - 0xDC00u);
        units = 2;
      }
    }
    WrittenCode written = write(character);
    if (written.length == unwritable) {
      why = Stop::bad_input;
      break;
    }
    bool substitute = false;
    if (written.length == 0) {
      if (!substitute_if_unmapped(written.code, substitutes.pair, substitute, substituted,
                                  substitutes)) {
        why = Stop::unmapped;
        break;
      }
      written.length = 2;
    }
    if (static_cast<uint32_t>(end - out) < written.length) {
      why = Stop::output_full;
      break;
    }
    if (written.length == 2)
      frame::store_be16(out, static_cast<uint16_t>(written.code));
    else if (written.length == 4)
      frame::store_be32(out, written.code);
    else
      out[0] = static_cast<uint8_t>(written.code);
    out += written.length;
    substituted |= substitute;
    in += units;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

}  // namespace tvu::convert
