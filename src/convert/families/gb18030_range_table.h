#pragma once
#include <cstdint>

namespace tvu::convert {

// One run of basic-plane code points that GB 18030 writes as consecutive four-byte
// sequences. A sequence b1 b2 b3 b4 is held as b1 << 24 | b2 << 16 | b3 << 8 | b4.
struct Gb18030Range {
  uint16_t first;
  uint16_t count;
  uint32_t first_sequence;
  uint32_t last_sequence;
};

inline constexpr uint32_t gb18030_range_count = 206;

// Sorted and disjoint both by code point and by sequence.
extern const Gb18030Range gb18030_ranges[gb18030_range_count];

// The position of a four-byte sequence in the sequence space 81 30 81 30 .. FE 39 FE 39.
inline constexpr uint32_t gb18030_linear_index(uint32_t sequence) {
  return ((((sequence >> 24) - 0x81) * 10 + (((sequence >> 16) & 0xFF) - 0x30)) * 126 +
          (((sequence >> 8) & 0xFF) - 0x81)) *
             10 +
         ((sequence & 0xFF) - 0x30);
}

}  // namespace tvu::convert
