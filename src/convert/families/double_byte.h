#pragma once
// The double-byte table family: a byte below 0x7F is itself, a lead byte and its trail (from
// 0x40) form a two-byte code, every other byte is a one-byte code; all codes go through the
// table.
#include <cstdint>

#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"

namespace tvu::convert {

enum class LeadBytes : uint8_t { shift_jis, full_range };

int32_t double_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                 const unichar** stop, int32_t* count, const WidePages& table,
                                 const Substitutes& substitutes);
int32_t double_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                               const uint8_t** stop, int32_t* count, const WidePages& table,
                               LeadBytes leads, const Substitutes& substitutes);

}  // namespace tvu::convert
