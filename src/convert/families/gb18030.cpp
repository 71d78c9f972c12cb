/*
 * Converts between UTF-16 and GB18030, whose characters take one, two or four bytes. The loaded
 * table supplies the one- and two-byte codes. Four-byte sequences are calculated, from a list of
 * ranges for units up to U+FFFF and by one fixed offset for supplementary characters. Both
 * calculations go through a linear index that counts the sequences without gaps, since their
 * values as integers have gaps. A helper returns 0 when it finds no mapping.
 */
#include "convert/families/gb18030.h"

#include "convert/families/gb18030_range_table.h"
#include "convert/families/lead_bytes.h"
#include "convert/families/multibyte_loops.h"
#include "frame/byte_swap.h"

namespace tvu::convert {
namespace {

// The sequence whose linear index is `index`.
constexpr uint32_t sequence_at(uint32_t index) {
  // The bytes are digits of a mixed-radix number, taken from the last: 10 values for b4, 126 for
  // b3, 10 for b2. Index 1260 gives 81 31 81 30. The index must stay below 1587600, or b1 passes
  // 0xFE.
  const uint32_t b4 = index % 10 + 0x30;
  index /= 10;
  const uint32_t b3 = index % 126 + 0x81;
  index /= 126;
  const uint32_t b2 = index % 10 + 0x30;
  const uint32_t b1 = index / 10 + 0x81;
  return b1 << 24 | b2 << 16 | b3 << 8 | b4;
}

// The range that holds a key, by `place(range)`: below 0 when the key lies before the range,
// above 0 when after it, 0 inside it; null when no range holds the key.
template <class Place>
const Gb18030Range* range_holding(Place place) {
  // The span searched excludes `high`. One array serves the searches by unit and by sequence, so
  // its ranges must be disjoint and ascend in both.
  uint32_t low = 0;
  uint32_t high = gb18030_range_count;
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    const int32_t where = place(gb18030_ranges[middle]);
    if (where < 0)
      high = middle;
    else if (where > 0)
      low = middle + 1;
    else
      return &gb18030_ranges[middle];
  }
  return nullptr;
}

}  // namespace

uint32_t gb18030_sequence_of_unit(uint32_t unit) {
  const Gb18030Range* range = range_holding([unit](const Gb18030Range& r) {
    // Testing the lower bound first keeps the unsigned subtraction from wrapping.
    return unit < r.first ? -1 : unit - r.first >= r.count ? 1 : 0;
  });
  if (range == nullptr) return 0;
  return sequence_at(gb18030_linear_index(range->first_sequence) + (unit - range->first));
}

uint32_t gb18030_unit_of_sequence(uint32_t sequence) {
  const Gb18030Range* range = range_holding([sequence](const Gb18030Range& r) {
    // Integer comparison is enough because the first byte is the most significant, as it is in the
    // linear index.
    return sequence < r.first_sequence ? -1 : sequence > r.last_sequence ? 1 : 0;
  });
  if (range == nullptr) return 0;
  return range->first +
         (gb18030_linear_index(sequence) - gb18030_linear_index(range->first_sequence));
}

uint32_t gb18030_sequence_of_supplementary(uint32_t code_point) {
  // The code point must be at least 0x10000, or the unsigned difference wraps.
  return sequence_at(gb18030_linear_index(gb18030_first_supplementary_sequence) +
                     (code_point - 0x10000));
}

uint32_t gb18030_supplementary_of_sequence(uint32_t sequence) {
  if (sequence < gb18030_first_supplementary_sequence ||
      sequence > gb18030_last_supplementary_sequence)
    return 0;
  return 0x10000 + (gb18030_linear_index(sequence) -
                    gb18030_linear_index(gb18030_first_supplementary_sequence));
}

int32_t gb18030_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                             const unichar** stop, int32_t* count, const WidePages& table,
                             const Substitutes& substitutes) {
  const WidePages pages = table;
  return encode_multibyte<0x7F, any_length, SurrogatePairs::as_characters>(
      output, output_size, input, stop, count, substitutes, [pages](uint32_t c) -> WrittenCode {
        if (c > 0xFFFF) return {gb18030_sequence_of_supplementary(c), 4};
        const uint32_t code = pages.look_up(c);
        // The table goes first, so a unit that also lies in a range keeps its shorter code.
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
        if (in_range(second, 0x30, 0x39)) {
          // in[3] is read only once in[2] has proved nonzero, so a sequence cut short is not read
          // past its terminator.
          if (!in_range(in[2], 0x81, 0xFE) || !in_range(in[3], 0x30, 0x39)) return false;
          const uint32_t sequence = frame::load_be32(in);
          character = {sequence < gb18030_first_supplementary_sequence
                           ? gb18030_unit_of_sequence(sequence)
                           : gb18030_supplementary_of_sequence(sequence),
                       4};
          return true;
        }
        // The other bytes below the trails (0x3A..0x3F too) are read again as themselves.
        if (second < lowest_trail) [[unlikely]] {
          // Length 1 uses up the lead alone: 81 20 gives one unmapped character, and the space is
          // read next.
          character = {0, 1};
          return true;
        }
        character = {pages.look_up(frame::load_be16(in)), 2};
        return true;
      });
}

}  // namespace tvu::convert
