#pragma once
// The generic single-byte converter over a loaded conversion table: the to-Unicode page of
// high byte 0 covers the whole byte range; from UTF-16 each unit's high byte picks its page.
#include "convert/converter.h"

namespace tvu::convert {

int32_t single_byte_table_from_unicode(uint8_t* output, int32_t output_size,
                                       const unichar* input, const unichar** stop,
                                       int32_t* count, const Converter& converter);
int32_t single_byte_table_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                     const uint8_t** stop, int32_t* count,
                                     const Converter& converter);

}  // namespace tvu::convert
