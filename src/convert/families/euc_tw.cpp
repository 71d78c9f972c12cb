#include "convert/families/euc_tw.h"

#include "convert/families/lead_bytes.h"
#include "convert/families/multibyte_decode.h"

namespace tvu::convert {
namespace {

constexpr uint32_t single_shift_2 = 0x8E;
constexpr uint32_t plane_2_prefix = 0xA2;
constexpr uint32_t plane_14_prefix = 0xAE;

constexpr bool is_euc_byte(uint32_t byte) { return in_range(byte, 0xA1, 0xFE); }
// A byte of a table code that stands for an EUC byte less 0x60.
constexpr bool is_shifted_byte(uint32_t byte) { return in_range(byte, 0x41, 0x9E); }

}  // namespace

int32_t euc_tw_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                            const unichar** stop, int32_t* count, const WidePages& table,
                            const Substitutes& substitutes) {
  const WidePages pages = table;
  uint8_t* out = output;
  uint8_t* const end = output + (output_size - 1);
  const unichar* in = input;
  bool substituted = false;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t c = *in;
    if (c < 0x80) {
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
    const uint32_t code = pages.look_up(c);
    const uint32_t high = code >> 8;
    const uint32_t low = code & 0xFF;
    uint8_t bytes[4];
    uint32_t length;
    bool substitute = false;
    if (code == 0) {
      if (substitutes.stop_at_unmapped) {
        substituted = true;
        why = Stop::unmapped;
        break;
      }
      substitute = true;
      bytes[0] = static_cast<uint8_t>(substitutes.pair >> 8);
      bytes[1] = static_cast<uint8_t>(substitutes.pair);
      length = 2;
    } else if (is_euc_byte(high) && is_euc_byte(low)) {
      bytes[0] = static_cast<uint8_t>(high);
      bytes[1] = static_cast<uint8_t>(low);
      length = 2;
    } else if (is_shifted_byte(high) && is_euc_byte(low)) {
      bytes[0] = single_shift_2;
      bytes[1] = plane_14_prefix;
      bytes[2] = static_cast<uint8_t>(high + 0x60);
      bytes[3] = static_cast<uint8_t>(low);
      length = 4;
    } else if (is_euc_byte(high) && is_shifted_byte(low)) {
      bytes[0] = single_shift_2;
      bytes[1] = plane_2_prefix;
      bytes[2] = static_cast<uint8_t>(high);
      bytes[3] = static_cast<uint8_t>(low + 0x60);
      length = 4;
    } else {
      // The table names a code that no EUC-TW form can carry.
      why = Stop::bad_input;
      break;
    }
    if (static_cast<uint32_t>(end - out) < length) {
      why = Stop::output_full;
      break;
    }
    for (uint32_t i = 0; i < length; ++i) out[i] = bytes[i];
    out += length;
    substituted |= substitute;
    ++in;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

int32_t euc_tw_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                          const uint8_t** stop, int32_t* count, const WidePages& table,
                          const Substitutes& substitutes) {
  const WidePages pages = table;
  return decode_multibyte(
      output, output_size, input, stop, count, substitutes,
      [pages](const uint8_t* in, ReadCharacter& character) {
        const uint32_t byte = in[0];
        if (is_euc_byte(byte)) {
          // Plane 1; a second byte outside 0xA1..0xFE would read as a plane-2 code.
          if (!is_euc_byte(in[1])) return false;
          character = {pages.look_up(byte << 8 | in[1]), 2};
          return true;
        }
        if (byte == single_shift_2) {
          const uint32_t plane = in[1];
          if ((plane != plane_2_prefix && plane != plane_14_prefix) || !is_euc_byte(in[2]) ||
              !is_euc_byte(in[3]))
            return false;
          const uint32_t b1 = in[2];
          const uint32_t b2 = in[3];
          const uint32_t code =
              plane == plane_2_prefix ? b1 << 8 | (b2 - 0x60) : (b1 - 0x60) << 8 | b2;
          character = {pages.look_up(code), 4};
          return true;
        }
        character = {pages.look_up(byte), 1};
        return true;
      });
}

}  // namespace tvu::convert
