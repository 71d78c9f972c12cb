#pragma once
// Calls a handle's routine for one direction, built-in or custom, with the checks every
// entry point shares.
#include <cstdint>

#include "convert/converter.h"

namespace tvu::convert {

// Convert with the handle's from-UTF-16 or to-UTF-16 routine. stop and count may be null.
// A null handle gives UNIRC_CVT_BAD_HANDLE, an empty routine word UNIRC_CVT_NO_CONVERTER,
// a null output or input UNIRC_CVT_BAD_BUFFER; an output size below 1 leaves the output
// untouched and gives UNIRC_CVT_OUTPUT_TOO_SMALL with a count of 0.
int32_t convert_from_unicode(const Converter* handle, uint8_t* output, int32_t output_size,
                             const unichar* input, const unichar** stop, int32_t* count);
int32_t convert_to_unicode(const Converter* handle, unichar* output, int32_t output_size,
                           const uint8_t* input, const uint8_t** stop, int32_t* count);

}  // namespace tvu::convert
