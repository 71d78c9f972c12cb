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

}  // namespace tvu::convert
