#include "convert/families/double_byte.h"

#include <cstring>

#include "convert/families/direct_targets.h"
#include "convert/families/lead_bytes.h"

namespace tvu::convert {
namespace {

// One run of the conversion to UTF-16, up to `end`.
template <LeadBytes leads, class Lookup>
Stop to_unicode_run(Cursor<unichar, uint8_t>& cursor, unichar* const end, const Lookup& table,
                    const Substitutes& substitutes) {
  unichar* out = cursor.out;
  const uint8_t* in = cursor.in;
  bool substituted = cursor.substituted;
  Stop why = Stop::input_end;
  // First the stretch where neither the terminator nor the end of the output can come
  // within reach: k characters need at most 2k bytes and k units. The terminator is looked
  // for once, as far as this run could read.
  const size_t scan = 2 * static_cast<size_t>(end - out) + 1;
  const uint8_t* const known_end = in + strnlen(reinterpret_cast<const char*>(in), scan);
  for (;;) {
    const auto room = static_cast<size_t>(end - out);
    const auto safe_bytes = static_cast<size_t>(known_end - in);
    const size_t k = room < safe_bytes / 2 ? room : safe_bytes / 2;
    if (k < 16) break;
    unichar* const stretch_end = out + k;
    while (out != stretch_end) {
      const uint32_t byte = *in;
      if (byte < 0x7F) {
        *out++ = static_cast<unichar>(byte);
        ++in;
        continue;
      }
      // A branch, not a select: the next read must not wait for this byte's kind.
      uint32_t unit;
      size_t length;
      if (leads == LeadBytes::shift_jis ? is_shift_jis_lead(byte) : is_full_range_lead(byte)) {
        unit = table.look_up(byte << 8 | in[1]);
        length = 2;
      } else {
        unit = table.look_up(byte);
        length = 1;
      }
      if (!replace_if_unmapped(unit, substituted, substitutes)) {
        cursor = {out, in, substituted};
        return Stop::unmapped;
      }
      *out++ = static_cast<unichar>(unit);
      in += length;
    }
  }
  for (;;) {
    const uint32_t byte = *in;
    if (out == end) {
      if (byte != 0) why = Stop::output_full;
      break;
    }
    if (byte < 0x7F) {
      if (byte == 0) break;
      *out++ = static_cast<unichar>(byte);
      ++in;
      continue;
    }
    uint32_t code = byte;
    uint32_t length = 1;
    if (leads == LeadBytes::shift_jis ? is_shift_jis_lead(byte) : is_full_range_lead(byte)) {
      const uint32_t trail = in[1];
      if (trail == 0) {
        why = Stop::bad_input;
        break;
      }
      code = byte << 8 | trail;
      length = 2;
    }
    uint32_t unit = table.look_up(code);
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

template <LeadBytes leads>
int32_t to_unicode(unichar* output, int32_t output_size, const uint8_t* input, const uint8_t** stop,
                   int32_t* count, const WidePages& table, const Substitutes& substitutes) {
  Cursor<unichar, uint8_t> cursor{output, input, false};
  const Stop why = run_over_table(table, cursor.out, output + (output_size - 1),
                                  [&](const auto& lookup, unichar* end) {
                                    return to_unicode_run<leads>(cursor, end, lookup, substitutes);
                                  });
  return end_conversion(output, cursor.out, cursor.in, stop, count, why, cursor.substituted);
}

// One run of the conversion from UTF-16, up to `end`.
template <class Lookup>
Stop from_unicode_run(Cursor<uint8_t, unichar>& cursor, uint8_t* const end, const Lookup& table,
                      const Substitutes& substitutes) {
  uint8_t* out = cursor.out;
  const unichar* in = cursor.in;
  bool substituted = cursor.substituted;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t c = *in;
    if (c < 0x7F) {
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
    if (code != 0) {
      if (out == end) {
        why = Stop::output_full;
        break;
      }
      *out++ = static_cast<uint8_t>(code);
      ++in;
      continue;
    }
    if (substitutes.stop_at_unmapped) {
      substituted = true;
      why = Stop::unmapped;
      break;
    }
    if (end - out < 2) {
      why = Stop::output_full;
      break;
    }
    out[0] = static_cast<uint8_t>(substitutes.pair >> 8);
    out[1] = static_cast<uint8_t>(substitutes.pair);
    out += 2;
    substituted = true;
    ++in;
  }
  cursor = {out, in, substituted};
  return why;
}

}  // namespace

int32_t double_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                 const unichar** stop, int32_t* count, const WidePages& table,
                                 const Substitutes& substitutes) {
  Cursor<uint8_t, unichar> cursor{output, input, false};
  const Stop why = run_over_table(table, cursor.out, output + (output_size - 1),
                                  [&](const auto& lookup, uint8_t* end) {
                                    return from_unicode_run(cursor, end, lookup, substitutes);
                                  });
  return end_conversion(output, cursor.out, cursor.in, stop, count, why, cursor.substituted);
}

int32_t double_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                               const uint8_t** stop, int32_t* count, const WidePages& table,
                               LeadBytes leads, const Substitutes& substitutes) {
  return leads == LeadBytes::shift_jis
             ? to_unicode<LeadBytes::shift_jis>(output, output_size, input, stop, count, table,
                                                substitutes)
             : to_unicode<LeadBytes::full_range>(output, output_size, input, stop, count, table,
                                                 substitutes);
}

}  // namespace tvu::convert
