#include "convert/families/ebcdic_mixed.h"

#include "convert/families/ebcdic_pairs.h"
#include "frame/byte_swap.h"

namespace tvu::convert {
namespace {

constexpr uint8_t shift_out = 0x0E;
constexpr uint8_t shift_in = 0x0F;

}  // namespace

// Single bytes are what the single-byte part holds (its pages cover exactly the units that
// may be written as one byte); everything else goes to the double-byte part. A pair is only
// written with room for the shift-in that closes the output, so that room always remains.
int32_t ebcdic_mixed_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                  const unichar** stop, int32_t* count, const MixedTables& tables,
                                  UserDefinedArea user_area, const Substitutes& substitutes) {
  const SingleByteTable single_byte = tables.single_byte;
  const WidePages pages = tables.double_byte;
  const uint32_t user_units =
      user_area == UserDefinedArea::by_rule ? ebcdic_user_units(substitutes.user_defined_size) : 0;
  uint8_t* out = output;
  uint8_t* const end = output + (output_size - 1);
  const unichar* in = input;
  bool substituted = false;
  bool double_byte_mode = false;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t c = *in;
    if (c == 0) break;
    uint32_t byte = 0;
    bool substitute = false;
    if (c == shift_out || c == shift_in) {
      // The shift controls cannot stand for themselves: no byte is theirs.
      if (!substitute_if_unmapped(byte, substitutes.byte, substitute, substituted, substitutes)) {
        why = Stop::unmapped;
        break;
      }
    } else if (is_noncharacter(c)) {
      why = Stop::bad_input;
      break;
    } else {
      byte = byte_of_unit(single_byte, c);
    }
    if (byte != 0) {
      const ptrdiff_t needed = double_byte_mode ? 2 : 1;
      if (end - out < needed) {
        why = Stop::output_full;
        break;
      }
      if (double_byte_mode) {
        *out++ = shift_in;
        double_byte_mode = false;
      }
      *out++ = static_cast<uint8_t>(byte);
      substituted |= substitute;
      ++in;
      continue;
    }
    uint32_t code = ebcdic_pair_of_unit(pages, c, user_units);
    if (!substitute_if_unmapped(code, substitutes.pair, substitute, substituted, substitutes)) {
      why = Stop::unmapped;
      break;
    }
    // The pair and the closing shift-in, and the shift-out when it is still to come.
    const ptrdiff_t needed = double_byte_mode ? 3 : 4;
    if (end - out < needed) {
      why = Stop::output_full;
      break;
    }
    if (!double_byte_mode) {
      *out++ = shift_out;
      double_byte_mode = true;
    }
    frame::store_be16(out, static_cast<uint16_t>(code));
    out += 2;
    substituted |= substitute;
    ++in;
  }
  if (double_byte_mode) {
    if (out < end) {
      *out++ = shift_in;
    } else {
      why = Stop::output_full;
    }
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

int32_t ebcdic_mixed_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                const uint8_t** stop, int32_t* count, const MixedTables& tables,
                                UserDefinedArea user_area, const Substitutes& substitutes) {
  const uint16_t* const single_byte = tables.single_byte.to_unicode;
  const WidePages pages = tables.double_byte;
  const bool user_rule = user_area == UserDefinedArea::by_rule;
  unichar* out = output;
  unichar* const end = output + (output_size - 1);
  const uint8_t* in = input;
  bool substituted = false;
  bool double_byte_mode = false;
  // Where the current double-byte run began: its shift-out byte, and the output and
  // substitution state before it.
  struct RunStart {
    const uint8_t* shift_out;
    unichar* out;
    bool substituted;
  } run{nullptr, nullptr, false};
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t byte = *in;
    if (byte == 0) break;
    // Shift-in is taken even with the output full: it ends the text cleanly.
    if (byte == shift_in) {
      double_byte_mode = false;
      ++in;
      continue;
    }
    if (out == end) {
      why = Stop::output_full;
      // Every call starts in single-byte mode, so a stop inside a double-byte run would
      // make the next piece read its pairs as single bytes. Stop before the run's
      // shift-out instead, unless the run began the input (then the run cannot fit and
      // going back would make no progress).
      if (double_byte_mode && run.shift_out != input) {
        in = run.shift_out;
        out = run.out;
        substituted = run.substituted;
      }
      break;
    }
    if (byte == shift_out) {
      if (!double_byte_mode) run = {in, out, substituted};
      double_byte_mode = true;
      ++in;
      continue;
    }
    uint32_t unit;
    uint32_t length;
    if (!double_byte_mode) {
      unit = single_byte[byte];
      length = 1;
    } else {
      const uint32_t trail = in[1];
      if (!is_ebcdic_pair(byte, trail)) {
        why = Stop::bad_input;
        break;
      }
      unit = ebcdic_unit_of_pair(pages, byte, trail, user_rule);
      length = 2;
    }
    if (!replace_if_unmapped(unit, substituted, substitutes)) {
      why = Stop::unmapped;
      break;
    }
    *out++ = static_cast<unichar>(unit);
    in += length;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

}  // namespace tvu::convert
