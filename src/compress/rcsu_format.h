#pragma once
// What the RCSU writer and reader agree on: the tag bytes of single-byte mode, the window
// that byte values 0x80..0xFF reach, and the 16-bit values that define a window.
#include <cstdint>

namespace tvu::compress::rcsu {

inline constexpr uint8_t quote_tag = 0x0E;    // the next two bytes are one 16-bit value
inline constexpr uint8_t unicode_tag = 0x0F;  // switch to pairs of bytes
inline constexpr uint32_t initial_window = 0x0080;
inline constexpr uint32_t window_size = 0x80;
inline constexpr uint32_t largest_value = 0xFFFD;  // 0xFFFE and 0xFFFF are never carried

// Controls that single-byte mode carries as themselves: 0x00, 0x09, 0x0A, 0x0C, 0x0D.
inline constexpr uint32_t plain_controls =
    1u << 0x00 | 1u << 0x09 | 1u << 0x0A | 1u << 0x0C | 1u << 0x0D;
inline bool is_plain_control(uint32_t unit) { return (plain_controls >> unit & 1u) != 0; }

// Any 16-bit value 0xE000..0xEFFF in the stream defines a window, so private-use characters
// in that range are carried only through a window.
inline bool is_window_definition(uint32_t value) { return (value & 0xF000u) == 0xE000u; }
inline uint32_t window_of_definition(uint32_t value) { return (value - 0xE000u) << 4; }
inline uint32_t definition_of_window(uint32_t base) { return 0xE000u + (base >> 4); }

inline bool in_window(uint32_t unit, uint32_t window) { return unit - window < window_size; }

// The window the writer defines for a character: the scripts whose letters straddle a
// 128-block get a window placed over them, every other character its own 128-block.
inline uint32_t window_base(uint32_t unit) {
  struct Placed {
    uint16_t first, last;
  };
  static constexpr Placed placed[] = {
      {0x0530, 0x058F}, {0x0F40, 0x0FBF}, {0x3040, 0x309F}, {0x3130, 0x318F}, {0xFF60, 0xFF9F}};
  for (const Placed& p : placed)
    if (unit - p.first <= static_cast<uint32_t>(p.last - p.first)) return p.first;
  return unit & 0xFF80u;
}

}  // namespace tvu::compress::rcsu
