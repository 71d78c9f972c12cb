#include "convert/families/ebcdic_double_byte.h"

#include "convert/families/ebcdic_user_defined.h"

namespace tvu::convert {

int32_t ebcdic_double_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const WidePages& table, UserDefinedArea user_area,
                                        const Substitutes& substitutes) {
  const WidePages pages = table;
  const uint32_t user_units =
      user_area == UserDefinedArea::by_rule ? ebcdic_user_units(substitutes.user_defined_size) : 0;
  uint8_t* out = output;
  uint8_t* const end = output + (output_size - 1);
  const unichar* in = input;
  bool substituted = false;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t c = *in;
    if (c == 0) break;
    if (is_noncharacter(c)) {
      why = Stop::bad_input;
      break;
    }
    if (end - out < 2) {
      why = Stop::output_full;
      break;
    }
    uint32_t code = pages.look_up(c);
    // A target without a lead byte cannot be written as a pair.
    if (code <= 0xFF) {
      code = pages.has_page(c >> 8) ? 0 : ebcdic_user_code_of_unit(c, user_units);
      if (code == 0) {
        substituted = true;
        if (substitutes.stop_at_unmapped) {
          why = Stop::unmapped;
          break;
        }
        code = substitutes.pair;
      }
    }
    out[0] = static_cast<uint8_t>(code >> 8);
    out[1] = static_cast<uint8_t>(code);
    out += 2;
    ++in;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

int32_t ebcdic_double_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count, const WidePages& table,
                                      UserDefinedArea user_area, const Substitutes& substitutes) {
  const WidePages pages = table;
  const bool user_rule = user_area == UserDefinedArea::by_rule;
  unichar* out = output;
  unichar* const end = output + (output_size - 1);
  const uint8_t* in = input;
  bool substituted = false;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t lead = *in;
    if (lead == 0) break;
    if (out == end) {
      why = Stop::output_full;
      break;
    }
    const uint32_t trail = in[1];
    if (!in_range(lead, 0x40, 0xFE) || !in_range(trail, 0x40, 0xFE)) {
      why = Stop::bad_input;
      break;
    }
    uint32_t unit = user_rule && !pages.has_page(lead) ? ebcdic_user_unit_of_pair(lead, trail) : 0;
    if (unit == 0) unit = pages.look_up(lead << 8 | trail);
    if (!replace_if_unmapped(unit, substituted, substitutes)) {
      why = Stop::unmapped;
      break;
    }
    *out++ = static_cast<unichar>(unit);
    in += 2;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

}  // namespace tvu::convert
