#pragma once
// The loops of the single-byte converters. They carry no state: each output element depends
// on one input element, so the input is cut into blocks that a branch-free loop converts
// whole; a block that holds a character without mapping is redone one element at a time,
// with the substitution and stop rules.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "convert/converter.h"
#include "convert/families/family_outcome.h"
#include "text/terminated_strings.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace tvu::convert {

constexpr size_t block_elements = 32;
// Inputs shorter than this are converted element by element: building a map of the byte
// range costs more than it saves.
constexpr size_t map_worth = 256;

// The byte of every unit below 0x100 (0 = none), or the unit of every byte.
struct ByteMap {
  uint8_t of[256];
};
struct UnitMap {
  unichar of[256];
};

// From UTF-16 into single bytes. `lookup(unit)` gives a unit's byte or 0 when it has none;
// `fast_block(in, out)` converts block_elements units and says whether all had a byte.
template <class Lookup, class FastBlock>
int32_t narrow_blocks(uint8_t* output, int32_t output_size, const unichar* input,
                      const unichar** stop, int32_t* count, const Converter& converter,
                      Lookup lookup, FastBlock fast_block, bool use_blocks) {
  const auto room = static_cast<size_t>(output_size - 1);
  const size_t length = text::length_bounded(input, room);
  bool substituted = false;
  size_t i = 0;
  while (i < length) {
    if (use_blocks && length - i >= block_elements) {
      if (fast_block(input + i, output + i)) {
        i += block_elements;
        continue;
      }
    }
    const size_t end = length - i < block_elements ? length : i + block_elements;
    for (; i < end; ++i) {
      const uint32_t byte = lookup(input[i]);
      if (byte != 0) {
        output[i] = static_cast<uint8_t>(byte);
        continue;
      }
      substituted = true;
      if (converter.stops_at_unmapped())
        return end_conversion(output, output + i, input + i, stop, count, Stop::unmapped, true);
      output[i] = converter.substitution_byte();
    }
  }
  return end_conversion(output, output + length, input + length, stop, count,
                        why_stopped_at(input + length), substituted);
}

// Eight bytes of the map for the eight units of `low` and `high` (four each, first unit
// lowest), as one word whose lowest byte is the first byte. `units_seen` collects the units'
// high bytes.
inline uint64_t eight_bytes(const ByteMap& map, uint64_t low, uint64_t high, uint64_t& units_seen) {
  units_seen |= low | high;
  uint64_t bytes = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    bytes |= static_cast<uint64_t>(map.of[low >> (16 * k) & 0xFFu]) << (8 * k);
    bytes |= static_cast<uint64_t>(map.of[high >> (16 * k) & 0xFFu]) << (8 * k + 32);
  }
  return bytes;
}

// Non-zero when one of the eight bytes of `bytes` is 0.
constexpr uint64_t zero_byte(uint64_t bytes) {
  return (bytes - 0x0101010101010101u) & ~bytes & 0x8080808080808080u;
}

// block_elements units to bytes through the map of the units below 0x100. False when a unit
// lies above 0xFF or has no byte.
inline bool narrow_block(const ByteMap& map, const unichar* in, uint8_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t units_seen = 0;
    uint64_t missing = 0;
    for (size_t j = 0; j < block_elements; j += 8) {
      uint64_t low, high;
      std::memcpy(&low, in + j, sizeof low);
      std::memcpy(&high, in + j + 4, sizeof high);
      const uint64_t bytes = eight_bytes(map, low, high, units_seen);
      missing |= zero_byte(bytes);
      std::memcpy(out + j, &bytes, sizeof bytes);
    }
    return (missing | (units_seen & 0xFF00FF00FF00FF00u)) == 0;
  } else {
    uint32_t bad = 0;
    for (size_t j = 0; j < block_elements; ++j) {
      const uint32_t c = in[j];
      out[j] = map.of[c & 0xFFu];
      bad |= (c >> 8) | static_cast<uint32_t>(out[j] == 0);
    }
    return bad == 0;
  }
}

// From UTF-16 through a map of the units below 0x100, for tables; other units go through
// `lookup`.
template <class Lookup>
int32_t narrow_runs(uint8_t* output, int32_t output_size, const unichar* input,
                    const unichar** stop, int32_t* count, const Converter& converter,
                    ByteMap& map, Lookup lookup) {
  // The map is only worth building when the output can take a long run.
  const bool use_map = static_cast<size_t>(output_size) > map_worth &&
                       text::length_bounded(input, map_worth) == map_worth;
  if (use_map)
    for (uint32_t u = 0; u < 256; ++u) map.of[u] = static_cast<uint8_t>(lookup(static_cast<unichar>(u)));
  const auto fast_block = [&map](const unichar* in, uint8_t* out) {
    return narrow_block(map, in, out);
  };
  return narrow_blocks(output, output_size, input, stop, count, converter, lookup, fast_block,
                       use_map);
}

// block_elements units to their low bytes; false when a unit has a bit of `over` set.
inline bool narrow_low_bytes(const unichar* in, uint8_t* out, uint16_t over) {
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i mask = _mm_set1_epi16(static_cast<short>(over));
  __m128i seen = _mm_setzero_si128();
  for (size_t j = 0; j < block_elements; j += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j + 8));
    seen = _mm_or_si128(seen, _mm_and_si128(_mm_or_si128(a, b), mask));
    // Units above 0xFF saturate; such a block is redone one unit at a time.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(a, b));
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(seen, _mm_setzero_si128())) == 0xFFFF;
#else
  uint32_t seen = 0;
  for (size_t j = 0; j < block_elements; ++j) {
    seen |= in[j] & over;
    out[j] = static_cast<uint8_t>(in[j]);
  }
  return seen == 0;
#endif
}

// From UTF-16 for a set that holds exactly the units up to `highest` (0x7F or 0xFF).
template <unichar highest>
int32_t narrow_range(uint8_t* output, int32_t output_size, const unichar* input,
                     const unichar** stop, int32_t* count, const Converter& converter) {
  static_assert(highest == 0x7F || highest == 0xFF);
  const auto lookup = [](unichar c) { return c <= highest ? static_cast<uint32_t>(c) : 0u; };
  const auto fast_block = [](const unichar* in, uint8_t* out) {
    return narrow_low_bytes(in, out, static_cast<uint16_t>(~highest));
  };
  return narrow_blocks(output, output_size, input, stop, count, converter, lookup, fast_block,
                       true);
}

// Four units of the map for the four bytes of `bytes` (first byte lowest), as one word whose
// lowest 16 bits are the first unit.
inline uint64_t four_units(const UnitMap& map, uint32_t bytes) {
  uint64_t units = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    const uint64_t unit = map.of[bytes >> (8 * k) & 0xFFu];
    units |= unit << (16 * k);
  }
  return units;
}

// Non-zero when one of the four 16-bit lanes of `units` is 0.
constexpr uint64_t zero_lane(uint64_t units) {
  return (units - 0x0001000100010001u) & ~units & 0x8000800080008000u;
}

// block_elements bytes below 0x80 widened to their own values; false (nothing written) when
// a byte of the block is 0x80 or above.
inline bool widen_ascii_block(const uint8_t* in, unichar* out) {
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
  if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) return false;
  const __m128i zero = _mm_setzero_si128();
  auto* units = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(units, _mm_unpacklo_epi8(a, zero));
  _mm_storeu_si128(units + 1, _mm_unpackhi_epi8(a, zero));
  _mm_storeu_si128(units + 2, _mm_unpacklo_epi8(b, zero));
  _mm_storeu_si128(units + 3, _mm_unpackhi_epi8(b, zero));
  return true;
#else
  uint8_t seen = 0;
  for (size_t j = 0; j < block_elements; ++j) seen |= in[j];
  if (seen >= 0x80) return false;
  for (size_t j = 0; j < block_elements; ++j) out[j] = in[j];
  return true;
#endif
}

// block_elements bytes to units through the map. False when a byte has no unit. On
// little-endian hosts eight bytes a step: one load of input and four lookups per 64-bit
// store.
inline bool widen_block(const UnitMap& map, const uint8_t* in, unichar* out) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t missing = 0;
    for (size_t j = 0; j < block_elements; j += 8) {
      uint64_t bytes;
      std::memcpy(&bytes, in + j, sizeof bytes);
      const uint64_t low = four_units(map, static_cast<uint32_t>(bytes));
      const uint64_t high = four_units(map, static_cast<uint32_t>(bytes >> 32));
      missing |= zero_lane(low) | zero_lane(high);
      std::memcpy(out + j, &low, sizeof low);
      std::memcpy(out + j + 4, &high, sizeof high);
    }
    return missing == 0;
  } else {
    uint32_t missing = 0;
    for (size_t j = 0; j < block_elements; ++j) {
      out[j] = map.of[in[j]];
      missing |= static_cast<uint32_t>(out[j] == 0);
    }
    return missing == 0;
  }
}

// To UTF-16 from single bytes. `unit_of(byte)` gives a byte's unit or 0 when it has none.
template <class UnitOf>
int32_t widen_runs(unichar* output, int32_t output_size, const uint8_t* input,
                   const uint8_t** stop, int32_t* count, const Converter& converter,
                   UnitOf unit_of) {
  const auto room = static_cast<size_t>(output_size - 1);
  const size_t length = text::terminated_length(input, room);
  UnitMap map;
  const bool use_map = length >= map_worth;
  // Most tables map the ASCII bytes to themselves; then ASCII blocks need no lookups.
  bool ascii_is_itself = use_map;
  if (use_map)
    for (uint32_t b = 0; b < 256; ++b) {
      map.of[b] = unit_of(b);
      if (b < 0x80 && b != 0 && map.of[b] != b) ascii_is_itself = false;
    }
  bool substituted = false;
  size_t i = 0;
  while (i < length) {
    if (use_map && length - i >= block_elements) {
      if ((ascii_is_itself && widen_ascii_block(input + i, output + i)) ||
          widen_block(map, input + i, output + i)) {
        i += block_elements;
        continue;
      }
    }
    const size_t end = length - i < block_elements ? length : i + block_elements;
    for (; i < end; ++i) {
      const unichar unit = use_map ? map.of[input[i]] : unit_of(input[i]);
      if (unit != 0) {
        output[i] = unit;
        continue;
      }
      substituted = true;
      if (converter.stops_at_unmapped())
        return end_conversion(output, output + i, input + i, stop, count, Stop::unmapped, true);
      output[i] = replacement_unit;
    }
  }
  return end_conversion(output, output + length, input + length, stop, count,
                        why_stopped_at(input + length), substituted);
}

}  // namespace tvu::convert
