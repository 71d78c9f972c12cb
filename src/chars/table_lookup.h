/*
 * Maps code points to character data by handing each accessor's own index, blocks, shift, limit
 * and default to one shared template. Nothing is cached or changed, so the accessors can be called
 * in any order. The five arguments of a call belong together: the shift that splits the code point
 * must be the one its index and blocks were built with, and mixing tables would compile yet read
 * the wrong entries.
 */
#pragma once
// Lookups in the generated two-stage tables: the index by the high bits of a code point gives
// a block number, the block holds the value for the low bits. Code points at or beyond a
// table's limit have its default value.
#include <cstdint>

#include "chars/generated/char_tables.h"

namespace tvu::chars {

// Value is deduced from both blocks and fallback, so a table's default must have exactly the
// element type of its blocks, or the call does not compile. Index is deduced separately and may be
// a different type.
template <class Value, class Index>
inline Value two_stage(uint32_t code_point, const Index* index, const Value* blocks,
                       uint32_t shift, uint32_t limit, Value fallback) {
  // Has to come before the index read, since the index is only meant to be used for code points
  // below the limit.
  if (code_point >= limit) return fallback;
  const uint32_t block = index[code_point >> shift];
  // With shift 4, code point 0x123 reads index[0x12]; if that gives block 5, the value is
  // blocks[0x53]. The OR works as an addition because the shifted block number has its low bits
  // clear. Several index entries may name the same block.
  return blocks[(block << shift) | (code_point & ((1u << shift) - 1u))];
}

namespace g = generated;

inline uint32_t property_word(uint32_t cp) {
  return two_stage(cp, g::property_index, g::property_blocks, g::property_shift,
                   g::property_limit, g::property_default);
}
inline int32_t upper_difference(uint32_t cp) {
  return two_stage(cp, g::case_upper_index, g::case_upper_blocks, g::case_upper_shift,
                   g::case_upper_limit, g::case_upper_default);
}
inline int32_t lower_difference(uint32_t cp) {
  return two_stage(cp, g::case_lower_index, g::case_lower_blocks, g::case_lower_shift,
                   g::case_lower_limit, g::case_lower_default);
}
inline uint8_t case_kind(uint32_t cp) {
  return two_stage(cp, g::case_kind_index, g::case_kind_blocks, g::case_kind_shift,
                   g::case_kind_limit, g::case_kind_default);
}
inline int32_t numeric_value(uint32_t cp) {
  return two_stage(cp, g::numeric_index, g::numeric_blocks, g::numeric_shift, g::numeric_limit,
                   g::numeric_default);
}
inline uint8_t combining_class(uint32_t cp) {
  return two_stage(cp, g::combining_class_index, g::combining_class_blocks,
                   g::combining_class_shift, g::combining_class_limit,
                   g::combining_class_default);
}
inline uint16_t canonical_entry(uint32_t cp) {
  return two_stage(cp, g::canonical_index, g::canonical_blocks, g::canonical_shift,
                   g::canonical_limit, g::canonical_default);
}
inline uint16_t compatibility_entry(uint32_t cp) {
  return two_stage(cp, g::compatibility_index, g::compatibility_blocks, g::compatibility_shift,
                   g::compatibility_limit, g::compatibility_default);
}
inline uint16_t composition_first_number(uint32_t cp) {
  return two_stage(cp, g::composition_first_index, g::composition_first_blocks,
                   g::composition_first_shift, g::composition_first_limit,
                   g::composition_first_default);
}
inline uint16_t composition_second_number(uint32_t cp) {
  return two_stage(cp, g::composition_second_index, g::composition_second_blocks,
                   g::composition_second_shift, g::composition_second_limit,
                   g::composition_second_default);
}
inline uint8_t form_c_flag(uint32_t cp) {
  return two_stage(cp, g::form_c_index, g::form_c_blocks, g::form_c_shift, g::form_c_limit,
                   g::form_c_default);
}
// Normaliser quick flags of a basic-plane unit (generated::quick_* bits).
inline uint8_t quick_flags(uint32_t unit) {
  return two_stage(unit, g::quick_index, g::quick_blocks, g::quick_shift, g::quick_limit,
                   g::quick_default);
}

}  // namespace tvu::chars
