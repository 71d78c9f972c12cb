/*
 * Converts between UTF-16 and EUC-TW by reshaping the codes of one 16-bit table, so no plane needs
 * a table of its own. Writing looks the unit up first and then reads the plane off the two bytes
 * of the code. Reading checks the bytes, folds them into the same form of code and looks that up.
 * The shared multibyte loops take the buffers and substitutes and call the two lambdas.
 */
#include "convert/families/euc_tw.h"

#include "convert/families/lead_bytes.h"
#include "convert/families/multibyte_loops.h"
#include "frame/byte_swap.h"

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
  return encode_multibyte<0x80, any_length>(
      output, output_size, input, stop, count, substitutes, [pages](uint32_t c) -> WrittenCode {
        const uint32_t code = pages.look_up(c);
        if (code == 0) return {0, 0};
        const uint32_t high = code >> 8;
        const uint32_t low = code & 0xFF;
        if (is_euc_byte(high) && is_euc_byte(low)) return {code, 2};
        // The ranges 0x41..0x9E and 0xA1..0xFE do not overlap, so the shifted byte tells the
        // plane: code 0x41A1 is written 8E AE A1 A1, and code 0xA141 is written 8E A2 A1 A1.
        if (is_shifted_byte(high) && is_euc_byte(low))
          return {single_shift_2 << 24 | plane_14_prefix << 16 | (high + 0x60) << 8 | low, 4};
        if (is_euc_byte(high) && is_shifted_byte(low))
          return {single_shift_2 << 24 | plane_2_prefix << 16 | high << 8 | (low + 0x60), 4};
        // The table names a code that no EUC-TW form can carry.
        return {0, unwritable};
      });
}

int32_t euc_tw_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                          const uint8_t** stop, int32_t* count, const WidePages& table,
                          const Substitutes& substitutes) {
  const WidePages pages = table;
  return decode_multibyte<0x80>(
      output, output_size, input, stop, count, substitutes,
      [pages](const uint8_t* in, ReadCharacter& character) {
        const uint32_t byte = in[0];
        if (is_euc_byte(byte)) {
          // Plane 1; a second byte outside 0xA1..0xFE would read as a plane-2 code.
          if (!is_euc_byte(in[1])) return false;
          character = {pages.look_up(frame::load_be16(in)), 2};
          return true;
        }
        if (byte == single_shift_2) {
          const uint32_t plane = in[1];
          // The tests run left to right, so a terminating zero fails its own test before a byte
          // behind it is read.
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
        // Any other byte stands alone: its value is the table key, and a unit of 0 marks it as
        // unmapped, not as malformed.
        character = {pages.look_up(byte), 1};
        return true;
      });
}

}  // namespace tvu::convert
