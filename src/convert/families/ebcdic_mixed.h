#pragma once
// The mixed EBCDIC sets: a single-byte part (built in) and a double-byte part (the handle's
// table) between shift-out 0x0E and shift-in 0x0F. Every call starts in single-byte mode and
// the output of a call ends in it.
#include <cstdint>

#include "convert/families/ebcdic_double_byte.h"
#include "convert/families/ebcdic_single_byte.h"
#include "convert/families/family_handle.h"

namespace tvu::convert {

// The single-byte part is the handle's first built-in table, the double-byte part its loaded
// table.
struct MixedTables {
  SingleByteTable single_byte;
  WidePages double_byte;
};

inline bool tables_of(const Converter& converter, TableDirection direction, MixedTables& tables) {
  return tables_of(converter, direction, tables.single_byte) &&
         tables_of(converter, direction, tables.double_byte);
}

int32_t ebcdic_mixed_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                  const unichar** stop, int32_t* count, const MixedTables& tables,
                                  UserDefinedArea user_area, const Substitutes& substitutes);
int32_t ebcdic_mixed_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                const uint8_t** stop, int32_t* count, const MixedTables& tables,
                                UserDefinedArea user_area, const Substitutes& substitutes);

}  // namespace tvu::convert
