#pragma once
// The compact form of a string: literal units, and runs of characters that share their high
// byte, each a marker, a header (high byte << 8 | count) and the low bytes packed two a unit.
#include <cstdint>

#include "talvekuni.h"

namespace tvu::compress::compact {

inline constexpr unichar marker = 0xFFFF;  // no uncompressed string holds it
inline constexpr uint32_t shortest_run = 6;
inline constexpr uint32_t longest_run = 255;
// The marker, the header and the three packed units of a run's first six characters.
inline constexpr uint32_t opening_units = 5;

inline uint32_t high_byte(uint32_t unit) { return unit >> 8; }
inline uint32_t header(uint32_t high, uint32_t count) { return high << 8 | count; }
inline unichar packed(uint32_t earlier, uint32_t later) {
  return static_cast<unichar>((earlier & 0xFFu) << 8 | (later & 0xFFu));
}

}  // namespace tvu::compress::compact
