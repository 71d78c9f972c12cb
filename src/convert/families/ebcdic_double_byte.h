#pragma once
// The pure double-byte EBCDIC sets: every character is a pair of bytes 0x40..0xFE through
// the table; the Japanese sets (300, 4396) add their user-defined area by rule.
#include <cstdint>

#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"

namespace tvu::convert {

enum class UserDefinedArea : uint8_t { by_rule, none };

int32_t ebcdic_double_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const WidePages& table, UserDefinedArea user_area,
                                        const Substitutes& substitutes);
int32_t ebcdic_double_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count, const WidePages& table,
                                      UserDefinedArea user_area, const Substitutes& substitutes);

}  // namespace tvu::convert
