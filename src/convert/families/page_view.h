#pragma once
// Direct lookups in one direction of a loaded conversion table: an index of 256 byte
// offsets by the code's high byte into a block of 16-bit pages {first low byte, last low
// byte, targets...}. The loader has checked that every page lies inside its block, so a
// lookup is two array steps and a range check.
#include <cstdint>

namespace tvu::convert {

struct WidePages {
  static constexpr uint32_t missing = 0xFFFFFFFF;

  const uint32_t* index;
  const uint16_t* data;

  bool has_page(uint32_t high_byte) const { return index[high_byte & 0xFF] != missing; }

  // The target of a one- or two-byte code or of a UTF-16 unit; 0 = unmapped.
  uint32_t look_up(uint32_t code) const {
    const uint32_t offset = index[(code >> 8) & 0xFF];
    if (offset == missing) return 0;
    const uint16_t* page = data + offset / 2;
    const uint32_t low = code & 0xFF;
    if (low < page[0] || low > page[1]) return 0;
    return page[2 + low - page[0]];
  }
};

}  // namespace tvu::convert
