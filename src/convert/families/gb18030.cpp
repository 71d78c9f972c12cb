#include "convert/families/gb18030.h"

#include "convert/families/gb18030_range_table.h"
#include "convert/families/lead_bytes.h"
#include "convert/families/multibyte_loops.h"
#include "frame/byte_swap.h"

namespace tvu::convert {
namespace {

// The sequence whose linear index is `index`.
constexpr uint32_t sequence_at(uint32_t index) {
  const uint32_t b4 = index % 10 + 0x30;
  index /= 10;
  const uint32_t b3 = index % 126 + 0x81;
  index /= 126;
  const uint32_t b2 = index % 10 + 0x30;
  const uint32_t b1 = index / 10 + 0x81;
  return b1 << 24 | b2 << 16 | b3 << 8 | b4;
}

}  // namespace

uint32_t gb18030_sequence_of_unit(uint32_t unit) {
  uint32_t low = 0;
  uint32_t high = gb18030_range_count;
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    const Gb18030Range& range = gb18030_ranges[middle];
    if (unit < range.first) {
      high = middle;
    } else if (unit - range.first >= range.count) {
      low = middle + 1;
    } else {
      return sequence_at(gb18030_linear_index(range.first_sequence) + (unit - range.first));
    }
  }
  return 0;
}

uint32_t gb18030_unit_of_sequence(uint32_t sequence) {
  uint32_t low = 0;
  uint32_t high = gb18030_range_count;
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    const Gb18030Range& range = gb18030_ranges[middle];
    if (sequence < range.first_sequence) {
      high = middle;
    } else if (sequence > range.last_sequence) {
      low = middle + 1;
    } else {
      return range.first +
             (gb18030_linear_index(sequence) - gb18030_linear_index(range.first_sequence));
    }
  }
  return 0;
}

int32_t gb18030_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                             const unichar** stop, int32_t* count, const WidePages& table,
                             const Substitutes& substitutes) {
  const WidePages pages = table;
  return encode_multibyte<0x7F, any_length>(
      output, output_size, input, stop, count, substitutes, [pages](uint32_t c) -> WrittenCode {
        const uint32_t code = pages.look_up(c);
        if (code != 0) return {code, code <= 0xFF ? 1u : 2u};
        const uint32_t sequence = gb18030_sequence_of_unit(c);
        return {sequence, sequence != 0 ? 4u : 0u};
      });
}

int32_t gb18030_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                           const uint8_t** stop, int32_t* count, const WidePages& table,
                           const Substitutes& substitutes) {
  const WidePages pages = table;
  return decode_multibyte<0x80>(
      output, output_size, input, stop, count, substitutes,
      [pages](const uint8_t* in, ReadCharacter& character) {
        const uint32_t byte = in[0];
        const uint32_t second = in[1];
        if (byte == 0x80 || byte == 0xFF || second == 0) return false;
        if (!in_range(second, 0x30, 0x39)) {
          character = {pages.look_up(frame::load_be16(in)), 2};
          return true;
        }
        if (!in_range(in[2], 0x81, 0xFE) || !in_range(in[3], 0x30, 0x39)) return false;
        character = {gb18030_unit_of_sequence(frame::load_be32(in)), 4};
        return true;
      });
}

}  // namespace tvu::convert
