#pragma once
// GB 18030: one- and two-byte codes through the "gb18030" table, the rest of the basic plane
// as four-byte sequences through the built-in range table, and the supplementary planes by
// the standard's linear mapping (U+10000 is 90 30 81 30, U+10FFFF is E3 32 9A 35), so that
// every valid GB 18030 text converts without loss.
#include <cstdint>

#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"

namespace tvu::convert {

int32_t gb18030_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                             const unichar** stop, int32_t* count, const WidePages& table,
                             const Substitutes& substitutes);
int32_t gb18030_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                           const uint8_t** stop, int32_t* count, const WidePages& table,
                           const Substitutes& substitutes);

// The four-byte sequence of a unit (b1 << 24 | .. | b4), 0 when no range holds it.
uint32_t gb18030_sequence_of_unit(uint32_t unit);
// The unit of a four-byte sequence, 0 when no range holds it.
uint32_t gb18030_unit_of_sequence(uint32_t sequence);

inline constexpr uint32_t gb18030_first_supplementary_sequence = 0x90308130;
inline constexpr uint32_t gb18030_last_supplementary_sequence = 0xE3329A35;

// The four-byte sequence of a code point U+10000..U+10FFFF.
uint32_t gb18030_sequence_of_supplementary(uint32_t code_point);
// The code point of a four-byte sequence from 90 30 81 30 up, 0 beyond E3 32 9A 35.
uint32_t gb18030_supplementary_of_sequence(uint32_t sequence);

}  // namespace tvu::convert
