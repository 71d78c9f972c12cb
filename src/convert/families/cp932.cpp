#include "convert/families/cp932.h"

#include "convert/families/direct_targets.h"
#include "convert/families/lead_bytes.h"

namespace tvu::convert {
namespace {

// The user-defined area: lead bytes 0xF0..0xF9, 188 trail bytes each (0x40..0xFC without
// 0x7F), for the units from U+E000.
constexpr uint32_t user_first_lead = 0xF0;
constexpr uint32_t user_last_lead = 0xF9;
constexpr uint32_t user_trails = 188;
constexpr uint32_t user_area_units = (user_last_lead - user_first_lead + 1) * user_trails;

// Bytes that are their own units in both directions (0x5C and 0x7E go through the table).
constexpr bool is_plain_ascii(uint32_t c) { return c < 0x7E && c != 0x5C; }

}  // namespace

namespace {

// The user-defined code of a unit of the area, when the table has no page for it.
template <class Lookup>
uint32_t user_defined_code(uint32_t c, uint32_t user_units, const Lookup& table) {
  if (c - 0xE000 >= user_units || table.has_page(c >> 8)) return 0;
  const uint32_t offset = c - 0xE000;
  uint32_t trail = 0x40 + offset % user_trails;
  if (trail >= 0x7F) ++trail;
  return (user_first_lead + offset / user_trails) << 8 | trail;
}

template <class Lookup>
Stop from_unicode_run(Cursor<uint8_t, unichar>& cursor, uint8_t* const end, const Lookup& table,
                      const Substitutes& substitutes, uint32_t user_units) {
  uint8_t* out = cursor.out;
  const unichar* in = cursor.in;
  bool substituted = cursor.substituted;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t c = *in;
    if (is_plain_ascii(c)) {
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
      out[0] = static_cast<uint8_t>(code >> 8);
      out[1] = static_cast<uint8_t>(code);
      out += 2;
      ++in;
      continue;
    }
    if (is_noncharacter(c)) {
      why = Stop::bad_input;
      break;
    }
    bool substitute = false;
    if (code == 0) {
      code = user_defined_code(c, user_units, table);
      if (code == 0) {
        if (substitutes.stop_at_unmapped) {
          substituted = true;
          why = Stop::unmapped;
          break;
        }
        substitute = true;
        code = substitutes.pair;
      }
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
      out[0] = static_cast<uint8_t>(code >> 8);
      out[1] = static_cast<uint8_t>(code);
      out += 2;
    }
    substituted |= substitute;
    ++in;
  }
  cursor = {out, in, substituted};
  return why;
}

template <class Lookup>
Stop to_unicode_run(Cursor<unichar, uint8_t>& cursor, unichar* const end, const Lookup& table,
                    const Substitutes& substitutes) {
  unichar* out = cursor.out;
  const uint8_t* in = cursor.in;
  bool substituted = cursor.substituted;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t byte = *in;
    if (out == end) {
      if (byte != 0) why = Stop::output_full;
      break;
    }
    if (is_plain_ascii(byte)) {
      if (byte == 0) break;
      *out++ = static_cast<unichar>(byte);
      ++in;
      continue;
    }
    uint32_t unit;
    uint32_t length = 1;
    if (is_shift_jis_lead(byte)) {
      const uint32_t trail = in[1];
      if (trail == 0) {
        why = Stop::bad_input;
        break;
      }
      length = 2;
      unit = table.look_up(byte << 8 | trail);
      // Only real trail bytes take part in the rule, so that no two codes share a unit.
      if (unit == 0 && in_range(byte, user_first_lead, user_last_lead) &&
          in_range(trail, 0x40, 0xFC) && trail != 0x7F && !table.has_page(byte)) {
        unit = 0xE000 + (byte - user_first_lead) * user_trails + (trail - 0x40) -
               (trail >= 0x80 ? 1 : 0);
      }
    } else {
      unit = table.look_up(byte);
    }
    if (!replace_if_unmapped(unit, substituted, substitutes)) {
      why = Stop::unmapped;
      break;
    }
    *out++ = static_cast<unichar>(unit);
    in += length;
  }
  cursor = {out, in, substituted};
  return why;
}

}  // namespace

int32_t cp932_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                           const unichar** stop, int32_t* count, const WidePages& table,
                           const Substitutes& substitutes) {
  const uint32_t user_units = substitutes.user_defined_size < user_area_units
                                  ? substitutes.user_defined_size
                                  : user_area_units;
  Cursor<uint8_t, unichar> cursor{output, input, false};
  const Stop why = run_over_table(
      table, cursor.out, output + (output_size - 1), [&](const auto& lookup, uint8_t* end) {
        return from_unicode_run(cursor, end, lookup, substitutes, user_units);
      });
  return end_conversion(output, cursor.out, cursor.in, stop, count, why, cursor.substituted);
}

int32_t cp932_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                         const uint8_t** stop, int32_t* count, const WidePages& table,
                         const Substitutes& substitutes) {
  Cursor<unichar, uint8_t> cursor{output, input, false};
  const Stop why = run_over_table(table, cursor.out, output + (output_size - 1),
                                  [&](const auto& lookup, unichar* end) {
                                    return to_unicode_run(cursor, end, lookup, substitutes);
                                  });
  return end_conversion(output, cursor.out, cursor.in, stop, count, why, cursor.substituted);
}

}  // namespace tvu::convert
