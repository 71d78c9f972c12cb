#pragma once
// The mixed EBCDIC sets: a single-byte part (built in) and a double-byte part (the handle's
// table) between shift-out 0x0E and shift-in 0x0F. Every call starts in single-byte mode and
// the output of a call ends in it.
#include <cstdint>

#include "convert/converter.h"
#include "convert/families/ebcdic_double_byte.h"
#include "convert/families/ebcdic_single_byte_table.h"
#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"

namespace tvu::convert {

struct MixedTables {
  const SingleByteTable* single_byte;
  WidePages double_byte;
  UserDefinedArea user_area;  // by rule for the Japanese sets
};

int32_t ebcdic_mixed_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                  const unichar** stop, int32_t* count, const MixedTables& tables,
                                  const Substitutes& substitutes);
int32_t ebcdic_mixed_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                const uint8_t** stop, int32_t* count, const MixedTables& tables,
                                const Substitutes& substitutes);

// The routines of the registry: the single-byte part is the handle's first built-in table,
// the double-byte part its loaded table.
int32_t ebcdic_mixed_japanese_from_unicode(uint8_t* output, int32_t output_size,
                                           const unichar* input, const unichar** stop,
                                           int32_t* count, const Converter& converter);
int32_t ebcdic_mixed_japanese_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                         const uint8_t** stop, int32_t* count,
                                         const Converter& converter);
int32_t ebcdic_mixed_second_kind_from_unicode(uint8_t* output, int32_t output_size,
                                              const unichar* input, const unichar** stop,
                                              int32_t* count, const Converter& converter);
int32_t ebcdic_mixed_second_kind_to_unicode(unichar* output, int32_t output_size,
                                            const uint8_t* input, const uint8_t** stop,
                                            int32_t* count, const Converter& converter);

}  // namespace tvu::convert
