#pragma once
// UTF-8 as a character set, over the text layer's encoder and decoder.
#include "convert/converter.h"

namespace tvu::convert {

int32_t utf8_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                          const unichar** stop, int32_t* count, const Converter& converter);
int32_t utf8_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                        const uint8_t** stop, int32_t* count, const Converter& converter);

}  // namespace tvu::convert
