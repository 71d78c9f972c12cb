/*
 * Converts between UTF-16 and text made purely of two-byte EBCDIC codes. Each direction hands a
 * shared multibyte loop a small function that handles one character: it consults the table pages
 * and, when the caller asks for it, the user-defined rule. No shift state passes from one
 * character to the next, unlike in the mixed sets.
 */
#include "convert/families/ebcdic_double_byte.h"

#include "convert/families/ebcdic_pairs.h"
#include "convert/families/multibyte_loops.h"

namespace tvu::convert {

// Every code is a pair, so a full output stops before the lookup.
int32_t ebcdic_double_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const WidePages& table, UserDefinedArea user_area,
                                        const Substitutes& substitutes) {
  const WidePages pages = table;
  // Zero units switch the user-defined rule off; otherwise the substitutes' user_defined_size sets
  // how many units it covers.
  const uint32_t user_units =
      user_area == UserDefinedArea::by_rule ? ebcdic_user_units(substitutes.user_defined_size) : 0;
  return encode_multibyte<1, 2>(output, output_size, input, stop, count, substitutes,
                                [pages, user_units](uint32_t c) -> WrittenCode {
                                  const uint32_t pair = ebcdic_pair_of_unit(pages, c, user_units);
                                  // A pair of 0 means the unit has no code, and is reported with
                                  // length 0.
                                  return {pair, pair != 0 ? 2u : 0u};
                                });
}

int32_t ebcdic_double_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count, const WidePages& table,
                                      UserDefinedArea user_area, const Substitutes& substitutes) {
  const WidePages pages = table;
  // Only a flag is needed in this direction; user_defined_size limits just the conversion from
  // UTF-16.
  const bool user_rule = user_area == UserDefinedArea::by_rule;
  return decode_multibyte<1>(output, output_size, input, stop, count, substitutes,
                             [pages, user_rule](const uint8_t* in, ReadCharacter& character) {
                               const uint32_t lead = in[0];
                               const uint32_t trail = in[1];
                               // This test comes before the lookup because the bytes may form no
                               // pair: an odd last byte has the terminator as its trail, and 0 is
                               // below 0x40.
                               if (!is_ebcdic_pair(lead, trail)) return false;
                               character = {ebcdic_unit_of_pair(pages, lead, trail, user_rule), 2};
                               return true;
                             });
}

}  // namespace tvu::convert
