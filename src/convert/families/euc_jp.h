#pragma once
// EUC-JP over the Shift-JIS table: JIS X 0208 pairs are turned into Shift-JIS codes and
// back, single shift 2 carries half-width katakana (not in the variant without it), single
// shift 3 is read over and replaced.
#include <cstdint>

#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"

namespace tvu::convert {

enum class SingleShift2 : uint8_t { supported, refused };

int32_t euc_jp_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                            const unichar** stop, int32_t* count, const WidePages& table,
                            SingleShift2 single_shift_2, const Substitutes& substitutes);
int32_t euc_jp_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                          const uint8_t** stop, int32_t* count, const WidePages& table,
                          SingleShift2 single_shift_2, const Substitutes& substitutes);

}  // namespace tvu::convert
