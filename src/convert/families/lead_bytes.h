#pragma once
#include <cstdint>

namespace tvu::convert {

// Shift-JIS lead bytes: 0x81..0x9F and 0xE0..0xFC.
constexpr bool is_shift_jis_lead(uint32_t byte) {
  return byte - 0x81u <= 0x9Fu - 0x81u || byte - 0xE0u <= 0xFCu - 0xE0u;
}

// Lead bytes of the other double-byte code pages: 0x81..0xFE.
constexpr bool is_full_range_lead(uint32_t byte) { return byte - 0x81u <= 0xFEu - 0x81u; }

constexpr bool in_range(uint32_t value, uint32_t low, uint32_t high) {
  return value - low <= high - low;
}

// No two-byte code of the double-byte code pages, code page 932 or GB 18030 has a trail
// byte below 0x40. Such a byte after a lead byte (a control, a space, a quote; for GB 18030
// all but the digits that start its four-byte sequences) is not taken into the code: the
// lead byte alone is an unmapped character and the byte is read again as itself, so that a
// stray lead byte cannot hide it.
constexpr uint32_t lowest_trail = 0x40;

}  // namespace tvu::convert
