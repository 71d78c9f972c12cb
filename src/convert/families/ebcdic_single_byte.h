#pragma once
// The single-byte EBCDIC converters with built-in tables, over the table they convert with.
#include <cstdint>

#include "convert/converter.h"
#include "convert/families/ebcdic_single_byte_table.h"
#include "convert/families/family_outcome.h"

namespace tvu::convert {

int32_t ebcdic_single_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const SingleByteTable& table,
                                        const Substitutes& substitutes);
int32_t ebcdic_single_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count,
                                      const SingleByteTable& table, const Substitutes& substitutes);

// The routines of the registry, over the handle's first built-in table.
int32_t ebcdic_single_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const Converter& converter);
int32_t ebcdic_single_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count,
                                      const Converter& converter);

}  // namespace tvu::convert
