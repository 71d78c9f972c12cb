#include "convert/families/ebcdic_single_byte.h"

#include "convert/families/single_byte_runs.h"

namespace tvu::convert {

// The tables map U+0000 and byte 0 to 0, so the lookups that end at an element without
// mapping end at the terminator too. The units below U+0100 are looked up a vector at a time
// in the table's first page; every other unit, and every element where a vector stops, goes
// through the table one at a time.
int32_t ebcdic_single_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const SingleByteTable& table,
                                        const Substitutes& substitutes) {
  SingleByteLoop<unichar, uint8_t> loop(output, output_size, input, stop, count,
                                        substitutes.stop_at_unmapped, substitutes.byte);
  const uint8_t* const low_units = bytes_of_low_units(table);
  return *loop.convert(
      SIZE_MAX,
      [low_units](const unichar* in, size_t limit, uint8_t* out) {
        return text::kernels().narrow_mapped(in, limit, out, low_units);
      },
      [&table](uint32_t c) { return uint32_t{byte_of_unit(table, c)}; });
}

// A table whose units all lie below U+0100 is looked up a vector at a time; any other one
// element by element.
int32_t ebcdic_single_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count,
                                      const SingleByteTable& table,
                                      const Substitutes& substitutes) {
  SingleByteLoop<uint8_t, unichar> loop(output, output_size, input, stop, count,
                                        substitutes.stop_at_unmapped, replacement_unit);
  const uint8_t* const as_bytes = table.to_unicode_bytes;
  return *loop.convert(
      SIZE_MAX,
      [as_bytes](const uint8_t* in, size_t limit, unichar* out) -> size_t {
        return as_bytes != nullptr ? text::kernels().widen_mapped(in, limit, out, as_bytes) : 0;
      },
      [&table](uint32_t b) { return uint32_t{unit_of_byte(table, static_cast<uint8_t>(b))}; });
}

}  // namespace tvu::convert
