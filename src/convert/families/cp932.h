#pragma once
// Code page 932: Shift-JIS through the table, with the user-defined area F040..F9FC mapped by
// rule to U+E000.. where the table has no page for it.
#include <cstdint>

#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"

namespace tvu::convert {

int32_t cp932_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                           const unichar** stop, int32_t* count, const WidePages& table,
                           const Substitutes& substitutes);
int32_t cp932_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                         const uint8_t** stop, int32_t* count, const WidePages& table,
                         const Substitutes& substitutes);

}  // namespace tvu::convert
