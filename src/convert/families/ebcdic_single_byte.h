#pragma once
// The single-byte EBCDIC converters with built-in tables, over the table they convert with.
#include <cstdint>

#include "convert/families/ebcdic_single_byte_table.h"
#include "convert/families/family_handle.h"

namespace tvu::convert {

int32_t ebcdic_single_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const SingleByteTable& table,
                                        const Substitutes& substitutes);
int32_t ebcdic_single_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count,
                                      const SingleByteTable& table, const Substitutes& substitutes);

// The table of an EBCDIC set with built-in tables: the handle's first built-in table (both
// directions).
inline bool tables_of(const Converter& converter, TableDirection, SingleByteTable& table) {
  const auto* built_in = static_cast<const SingleByteTable*>(converter.builtin_table_1);
  if (built_in == nullptr) return false;
  table = *built_in;
  return true;
}

}  // namespace tvu::convert
