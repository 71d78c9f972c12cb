#pragma once
// The conversion loops of the table families with one- and two-byte codes (the double-byte
// family and code page 932). A family describes itself by its traits:
//   is_itself(c)                  bytes and units that are their own code in both directions
//   is_lead(byte)                 bytes that start a two-byte code
//   user_unit(byte, trail, table) the unit of an unmapped pair by a user-defined rule, 0: none
//   user_code(unit, table, units) the code of an unmapped unit by that rule, 0: none
// Long conversions move from the table's pages to a direct array after a first part.
#include <cstddef>
#include <cstdint>

#include "convert/families/direct_targets.h"
#include "convert/families/family_outcome.h"
#include "convert/families/lead_bytes.h"
#include "convert/families/page_view.h"
#include "frame/byte_swap.h"
#include "text/terminated_strings.h"

namespace tvu::convert {

namespace double_byte_runs {

// One run of the conversion to UTF-16, up to `end`.
template <class Traits, class Lookup>
Stop to_unicode_run(Cursor<unichar, uint8_t>& cursor, unichar* const end, const Lookup& table,
                    const Substitutes& substitutes) {
  unichar* out = cursor.out;
  const uint8_t* in = cursor.in;
  bool substituted = cursor.substituted;
  // The unit of the code that starts at `in` and its length; the caller knows that a byte
  // other than the terminator follows a lead byte. A lead byte before a byte that can be no
  // trail is an unmapped character of its own (one test of the pair's low byte).
  struct Read {
    uint32_t unit;
    uint32_t length;
  };
  const auto read = [&table](const uint8_t* at) -> Read {
    const uint32_t byte = at[0];
    // A branch, not a select: the next read must not wait for this byte's kind.
    if (Traits::is_lead(byte)) {
      const uint32_t code = frame::load_be16(at);
      if ((code & 0xFF) < lowest_trail) [[unlikely]]
        return {0, 1};
      uint32_t unit = table.look_up(code);
      if (unit == 0) [[unlikely]]
        unit = Traits::user_unit(byte, code & 0xFF, table);
      return {unit, 2};
    }
    return {table.look_up(byte), 1};
  };
  // First the stretch where neither the terminator nor the end of the output can come
  // within reach: k characters need at most 2k bytes and k units. The terminator is looked
  // for once, as far as this run could read.
  const size_t scan = 2 * static_cast<size_t>(end - out) + 1;
  const uint8_t* const known_end = in + text::terminated_length(in, scan);
  for (;;) {
    const auto room = static_cast<size_t>(end - out);
    const auto safe_bytes = static_cast<size_t>(known_end - in);
    const size_t k = room < safe_bytes / 2 ? room : safe_bytes / 2;
    if (k < 16) break;
    unichar* const stretch_end = out + k;
    while (out != stretch_end) {
      const uint32_t byte = *in;
      if (Traits::is_itself(byte)) {
        *out++ = static_cast<unichar>(byte);
        ++in;
        continue;
      }
      Read code = read(in);
      if (!replace_if_unmapped(code.unit, substituted, substitutes)) {
        cursor = {out, in, substituted};
        return Stop::unmapped;
      }
      *out++ = static_cast<unichar>(code.unit);
      in += code.length;
    }
  }
  // Then one character at a time with every check.
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t byte = *in;
    if (out == end) {
      if (byte != 0) why = Stop::output_full;
      break;
    }
    if (byte == 0) break;
    if (Traits::is_itself(byte)) {
      *out++ = static_cast<unichar>(byte);
      ++in;
      continue;
    }
    if (Traits::is_lead(byte) && in[1] == 0) {
      why = Stop::bad_input;  // a pair cut by the end of the input
      break;
    }
    Read code = read(in);
    if (!replace_if_unmapped(code.unit, substituted, substitutes)) {
      why = Stop::unmapped;
      break;
    }
    *out++ = static_cast<unichar>(code.unit);
    in += code.length;
  }
  cursor = {out, in, substituted};
  return why;
}

// One run of the conversion from UTF-16, up to `end`; `user_units` units from U+E000 may
// take user-defined codes.
template <class Traits, class Lookup>
Stop from_unicode_run(Cursor<uint8_t, unichar>& cursor, uint8_t* const end, const Lookup& table,
                      const Substitutes& substitutes, uint32_t user_units) {
  uint8_t* out = cursor.out;
  const unichar* in = cursor.in;
  bool substituted = cursor.substituted;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t c = *in;
    if (Traits::is_itself(c)) {
      if (c == 0) break;
      if (out == end) {
        why = Stop::output_full;
        break;
      }
      *out++ = static_cast<uint8_t>(c);
      ++in;
      continue;
    }
    uint32_t code = table.look_up(c);
    // The common case first: a mapped unit written as a pair.
    if (code > 0xFF && !is_noncharacter(c)) {
      if (end - out < 2) {
        why = Stop::output_full;
        break;
      }
      frame::store_be16(out, static_cast<uint16_t>(code));
      out += 2;
      ++in;
      continue;
    }
    if (is_noncharacter(c)) {
      why = Stop::bad_input;
      break;
    }
    if (code == 0) code = Traits::user_code(c, table, user_units);
    bool substitute = false;
    if (!substitute_if_unmapped(code, substitutes.pair, substitute, substituted, substitutes)) {
      why = Stop::unmapped;
      break;
    }
    if (code <= 0xFF && !substitute) {
      if (out == end) {
        why = Stop::output_full;
        break;
      }
      *out++ = static_cast<uint8_t>(code);
    } else {
      if (end - out < 2) {
        why = Stop::output_full;
        break;
      }
      frame::store_be16(out, static_cast<uint16_t>(code));
      out += 2;
    }
    substituted |= substitute;
    ++in;
  }
  cursor = {out, in, substituted};
  return why;
}

}  // namespace double_byte_runs

template <class Traits>
int32_t to_unicode_over_table(unichar* output, int32_t output_size, const uint8_t* input,
                              const uint8_t** stop, int32_t* count, const WidePages& table,
                              const Substitutes& substitutes) {
  Cursor<unichar, uint8_t> cursor{output, input, false};
  const Stop why = run_over_table(
      table, cursor.out, output + (output_size - 1), [&](const auto& lookup, unichar* end) {
        return double_byte_runs::to_unicode_run<Traits>(cursor, end, lookup, substitutes);
      });
  return end_conversion(output, cursor.out, cursor.in, stop, count, why, cursor.substituted);
}

template <class Traits>
int32_t from_unicode_over_table(uint8_t* output, int32_t output_size, const unichar* input,
                                const unichar** stop, int32_t* count, const WidePages& table,
                                const Substitutes& substitutes, uint32_t user_units) {
  Cursor<uint8_t, unichar> cursor{output, input, false};
  const Stop why = run_over_table(
      table, cursor.out, output + (output_size - 1), [&](const auto& lookup, uint8_t* end) {
        return double_byte_runs::from_unicode_run<Traits>(cursor, end, lookup, substitutes,
                                                          user_units);
      });
  return end_conversion(output, cursor.out, cursor.in, stop, count, why, cursor.substituted);
}

// The traits of a family without a user-defined area.
struct WithoutUserArea {
  template <class Lookup>
  static uint32_t user_unit(uint32_t, uint32_t, const Lookup&) {
    return 0;
  }
  template <class Lookup>
  static uint32_t user_code(uint32_t, const Lookup&, uint32_t) {
    return 0;
  }
};

}  // namespace tvu::convert
