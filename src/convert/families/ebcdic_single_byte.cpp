#include "convert/families/ebcdic_single_byte.h"

#include "convert/families/family_handle.h"

namespace tvu::convert {

int32_t ebcdic_single_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const SingleByteTable& table,
                                        const Substitutes& substitutes) {
  const uint8_t* const page_of_high_byte = table.page_of_high_byte;
  const uint8_t* const pages = table.pages;
  uint8_t* out = output;
  uint8_t* const end = output + (output_size - 1);
  const unichar* in = input;
  bool substituted = false;
  Stop why = Stop::input_end;
  for (;;) {
    const uint32_t c = *in;
    if (c == 0) break;
    if (out == end) {
      why = Stop::output_full;
      break;
    }
    uint8_t byte = pages[(uint32_t{page_of_high_byte[c >> 8]} << 8) | (c & 0xFF)];
    if (byte == 0) {
      if (substitutes.stop_at_unmapped) {
        why = Stop::unmapped;
        substituted = true;
        break;
      }
      substituted = true;
      byte = substitutes.byte;
    }
    *out++ = byte;
    ++in;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

int32_t ebcdic_single_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count,
                                      const SingleByteTable& table,
                                      const Substitutes& substitutes) {
  const uint16_t* const to_unicode = table.to_unicode;
  unichar* out = output;
  unichar* const end = output + (output_size - 1);
  const uint8_t* in = input;
  bool substituted = false;
  Stop why = Stop::input_end;
  for (;;) {
    const uint8_t byte = *in;
    if (byte == 0) break;
    if (out == end) {
      why = Stop::output_full;
      break;
    }
    unichar unit = to_unicode[byte];
    if (unit == 0) {
      substituted = true;
      if (substitutes.stop_at_unmapped) {
        why = Stop::unmapped;
        break;
      }
      unit = replacement_unit;
    }
    *out++ = unit;
    ++in;
  }
  return end_conversion(output, out, in, stop, count, why, substituted);
}

int32_t ebcdic_single_byte_from_unicode(uint8_t* output, int32_t output_size,
                                        const unichar* input, const unichar** stop,
                                        int32_t* count, const Converter& converter) {
  const auto* table = static_cast<const SingleByteTable*>(converter.builtin_table_1);
  if (table == nullptr) return without_table(output, input, stop, count);
  return ebcdic_single_byte_from_unicode(output, output_size, input, stop, count, *table,
                                         substitutes_of(converter));
}

int32_t ebcdic_single_byte_to_unicode(unichar* output, int32_t output_size,
                                      const uint8_t* input, const uint8_t** stop,
                                      int32_t* count, const Converter& converter) {
  const auto* table = static_cast<const SingleByteTable*>(converter.builtin_table_1);
  if (table == nullptr) return without_table(output, input, stop, count);
  return ebcdic_single_byte_to_unicode(output, output_size, input, stop, count, *table,
                                       substitutes_of(converter));
}

}  // namespace tvu::convert
