#include "convert/families/euc_jp.h"

#include "convert/families/direct_targets.h"
#include "convert/families/lead_bytes.h"
#include "convert/families/multibyte_loops.h"

namespace tvu::convert {
namespace {

constexpr uint32_t single_shift_2 = 0x8E;
constexpr uint32_t single_shift_3 = 0x8F;

constexpr bool is_euc_byte(uint32_t byte) { return in_range(byte, 0xA1, 0xFE); }

// The Shift-JIS code of the EUC pair b1 b2 (both 0xA1..0xFE).
constexpr uint32_t shift_jis_of_pair(uint32_t b1, uint32_t b2) {
  uint32_t lead = ((b1 + 1) >> 1) + 0x30;
  if (lead > 0x9F) lead += 0x40;
  uint32_t trail;
  if ((b1 & 1) != 0)
    trail = b2 >= 0xE0 ? b2 - 0x60 : b2 - 0x61;
  else
    trail = b2 - 2;
  return lead << 8 | trail;
}

// The EUC pair of a Shift-JIS code 0x8140..0xEFFC, or 0 when the code is no JIS X 0208 pair.
constexpr uint32_t pair_of_shift_jis(uint32_t code) {
  const uint32_t high = code >> 8;
  const uint32_t low = code & 0xFF;
  if (!is_shift_jis_lead(high) || high > 0xEF || !in_range(low, 0x40, 0xFC) || low == 0x7F)
    return 0;
  const uint32_t lead = 2 * (high >= 0xE0 ? high - 0x40 : high) - 0x60;
  if (low >= 0x9F) return lead << 8 | (low + 2);
  return (lead - 1) << 8 | (low < 0x7F ? low + 0x61 : low + 0x60);
}

// The Shift-JIS table's codes FA4A..FA53 and FA58..FA5A have equivalents in the row-13 and
// row-92 ranges that the EUC form can carry; the rest of FA40.. cannot be written.
constexpr uint32_t remap_extension(uint32_t code) {
  if (code < 0xFA40) return code;
  if (code <= 0xFA53) return code >= 0xFA4A ? code - 0x72F6 : 0;
  switch (code) {
    case 0xFA58:
      return 0x878A;
    case 0xFA59:
      return 0x8782;
    case 0xFA5A:
      return 0x8784;
    default:
      return 0;
  }
}

}  // namespace

int32_t euc_jp_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                            const unichar** stop, int32_t* count, const WidePages& table,
                            SingleShift2 single_shift_2_use, const Substitutes& substitutes) {
  const WidePages pages = table;
  const bool katakana = single_shift_2_use == SingleShift2::supported;
  return encode_multibyte<0x7F, any_length>(
      output, output_size, input, stop, count, substitutes,
      [pages, katakana](uint32_t c) -> WrittenCode {
        const uint32_t code = remap_extension(pages.look_up(c));
        uint32_t pair = 0;
        if (code >= 0x8140)
          pair = pair_of_shift_jis(code);
        else if (katakana && in_range(code, 0xA1, 0xDF))
          pair = single_shift_2 << 8 | code;
        return {pair, pair != 0 ? 2u : 0u};
      });
}

namespace {

template <class Lookup>
Stop to_unicode_run(Cursor<unichar, uint8_t>& cursor, unichar* const end, const Lookup& pages,
                    bool katakana, const Substitutes& substitutes) {
  unichar* out = cursor.out;
  const uint8_t* in = cursor.in;
  bool substituted = cursor.substituted;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t byte = *in;
    if (byte < 0x7F) {
      if (byte == 0) break;
      if (out == end) {
        why = Stop::output_full;
        break;
      }
      *out++ = static_cast<unichar>(byte);
      ++in;
      continue;
    }
    if (out == end) {
      why = Stop::output_full;
      break;
    }
    uint32_t unit;
    uint32_t length;
    if (is_euc_byte(byte)) {
      // A second byte outside 0xA1..0xFE would name a Shift-JIS code of another character.
      if (!is_euc_byte(in[1])) {
        why = Stop::bad_input;
        break;
      }
      unit = pages.look_up(shift_jis_of_pair(byte, in[1]));
      length = 2;
    } else if (byte == single_shift_2 && katakana) {
      // Only half-width katakana may follow; anything else would be a second spelling of
      // an ASCII or double-byte code.
      if (!in_range(in[1], 0xA1, 0xDF)) {
        why = Stop::bad_input;
        break;
      }
      unit = pages.look_up(in[1]);
      length = 2;
    } else if (byte == single_shift_3) {
      // JIS X 0212 is not in the table: the three bytes become one replacement. A byte
      // outside 0xA1..0xFE ends the sequence before it, unmapped, and is read again as itself.
      const bool first_is_euc = is_euc_byte(in[1]);
      if (in[1] == 0 || (first_is_euc && in[2] == 0)) {
        why = Stop::bad_input;
        break;
      }
      unit = 0;
      length = !first_is_euc ? 1 : !is_euc_byte(in[2]) ? 2 : 3;
    } else {
      why = Stop::bad_input;
      break;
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

int32_t euc_jp_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                          const uint8_t** stop, int32_t* count, const WidePages& table,
                          SingleShift2 single_shift_2_use, const Substitutes& substitutes) {
  const bool katakana = single_shift_2_use == SingleShift2::supported;
  Cursor<unichar, uint8_t> cursor{output, input, false};
  const Stop why = run_over_table(
      table, cursor.out, output + (output_size - 1), [&](const auto& lookup, unichar* end) {
        return to_unicode_run(cursor, end, lookup, katakana, substitutes);
      });
  return end_conversion(output, cursor.out, cursor.in, stop, count, why, cursor.substituted);
}

}  // namespace tvu::convert
