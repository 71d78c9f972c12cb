#pragma once
// EUC-TW over the "euccns" table: CNS 11643 plane 1 as plain pairs, planes 2 and 14 behind
// the prefixes 8E A2 and 8E AE. The table holds plane 1 as b1 << 8 | b2, plane 2 as
// b1 << 8 | (b2 - 0x60) and plane 14 as (b1 - 0x60) << 8 | b2.
#include <cstdint>

#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"

namespace tvu::convert {

int32_t euc_tw_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                            const unichar** stop, int32_t* count, const WidePages& table,
                            const Substitutes& substitutes);
int32_t euc_tw_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                          const uint8_t** stop, int32_t* count, const WidePages& table,
                          const Substitutes& substitutes);

}  // namespace tvu::convert
