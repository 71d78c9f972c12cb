#include "convert/families/ebcdic_single_byte.h"

#include "convert/families/single_byte_runs.h"
#include "text/terminated_strings.h"

namespace tvu::convert {

// The tables map U+0000 and byte 0 to 0, so one test per character, or the lookups that end
// at an element without mapping, find both the end of the input and an unmapped character.
// A table whose units all lie below U+0100 runs the single-byte loops over the text layer's
// lookups a vector at a time; any other table one element at a time (from UTF-16) or eight
// at a time over the measured input (to UTF-16), since its texts switch between the two
// ranges too often for the vector steps to pay.
namespace {

int32_t narrow_one_at_a_time(uint8_t* output, int32_t output_size, const unichar* input,
                             const unichar** stop, int32_t* count, const SingleByteTable& table,
                             const Substitutes& substitutes) {
  const SingleByteTable pages = table;
  const auto room = static_cast<size_t>(output_size - 1);
  bool substituted = false;
  Stop why = Stop::input_end;
  size_t i = 0;
  for (; i < room; ++i) {
    const uint32_t c = input[i];
    uint8_t byte = byte_of_unit(pages, c);
    if (byte == 0) {
      if (c == 0) break;
      substituted = true;
      if (substitutes.stop_at_unmapped) {
        why = Stop::unmapped;
        break;
      }
      byte = substitutes.byte;
    }
    output[i] = byte;
  }
  if (i == room && input[i] != 0) why = Stop::output_full;
  return end_conversion(output, output + i, input + i, stop, count, why, substituted);
}

// The input's length is found first, so that the bytes can be read eight at a time.
int32_t widen_measured(unichar* output, int32_t output_size, const uint8_t* input,
                       const uint8_t** stop, int32_t* count, const SingleByteTable& table,
                       const Substitutes& substitutes) {
  const uint16_t* const to_unicode = table.to_unicode;
  const size_t length = text::terminated_length(input, static_cast<size_t>(output_size - 1));
  bool substituted = false;
  Stop why = Stop::input_end;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const uint32_t u0 = to_unicode[input[i]];
    const uint32_t u1 = to_unicode[input[i + 1]];
    const uint32_t u2 = to_unicode[input[i + 2]];
    const uint32_t u3 = to_unicode[input[i + 3]];
    const uint32_t u4 = to_unicode[input[i + 4]];
    const uint32_t u5 = to_unicode[input[i + 5]];
    const uint32_t u6 = to_unicode[input[i + 6]];
    const uint32_t u7 = to_unicode[input[i + 7]];
    // A zero unit turns its difference with 1 negative: one test for the eight.
    if (((u0 - 1) | (u1 - 1) | (u2 - 1) | (u3 - 1) | (u4 - 1) | (u5 - 1) | (u6 - 1) | (u7 - 1)) >>
        31)
      break;
    output[i] = static_cast<unichar>(u0);
    output[i + 1] = static_cast<unichar>(u1);
    output[i + 2] = static_cast<unichar>(u2);
    output[i + 3] = static_cast<unichar>(u3);
    output[i + 4] = static_cast<unichar>(u4);
    output[i + 5] = static_cast<unichar>(u5);
    output[i + 6] = static_cast<unichar>(u6);
    output[i + 7] = static_cast<unichar>(u7);
  }
  for (; i < length; ++i) {
    uint32_t unit = to_unicode[input[i]];
    if (!replace_if_unmapped(unit, substituted, substitutes)) {
      why = Stop::unmapped;
      break;
    }
    output[i] = static_cast<unichar>(unit);
  }
  if (i == length && input[i] != 0) why = Stop::output_full;
  return end_conversion(output, output + i, input + i, stop, count, why, substituted);
}

}  // namespace

// Every unit from U+0100 up is unmapped in a table of bytes below U+0100: the lookups in the
// table's first page stop at it, and the loop substitutes it.
int32_t ebcdic_single_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                        const unichar** stop, int32_t* count,
                                        const SingleByteTable& table,
                                        const Substitutes& substitutes) {
  if (table.to_unicode_bytes == nullptr)
    return narrow_one_at_a_time(output, output_size, input, stop, count, table, substitutes);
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

int32_t ebcdic_single_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                      const uint8_t** stop, int32_t* count,
                                      const SingleByteTable& table,
                                      const Substitutes& substitutes) {
  const uint8_t* const as_bytes = table.to_unicode_bytes;
  if (as_bytes == nullptr)
    return widen_measured(output, output_size, input, stop, count, table, substitutes);
  SingleByteLoop<uint8_t, unichar> loop(output, output_size, input, stop, count,
                                        substitutes.stop_at_unmapped, replacement_unit);
  return *loop.convert(
      SIZE_MAX,
      [as_bytes](const uint8_t* in, size_t limit, unichar* out) {
        return text::kernels().widen_mapped(in, limit, out, as_bytes);
      },
      [as_bytes](uint32_t b) { return uint32_t{as_bytes[b]}; });
}

}  // namespace tvu::convert
