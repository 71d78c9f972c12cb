#pragma once
// ASCII and ISO 8859-1: the two converters that need no table. To UTF-16 both widen every
// byte; from UTF-16 they differ only in the highest unit they can hold.
#include "convert/converter.h"

namespace tvu::convert {

int32_t ascii_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                           const unichar** stop, int32_t* count, const Converter& converter);
int32_t latin1_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                            const unichar** stop, int32_t* count, const Converter& converter);
int32_t widen_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                         const uint8_t** stop, int32_t* count, const Converter& converter);

}  // namespace tvu::convert
