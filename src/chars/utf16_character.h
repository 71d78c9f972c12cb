#pragma once
// Reading one character from UTF-16 units: a high surrogate followed by a low surrogate is one
// supplementary character, every other unit stands for itself.
#include <cstdint>

namespace tvu::chars {

inline bool is_high_surrogate(uint32_t unit) { return (unit & 0xFC00u) == 0xD800u; }
inline bool is_low_surrogate(uint32_t unit) { return (unit & 0xFC00u) == 0xDC00u; }

inline uint32_t pair_code_point(uint32_t high, uint32_t low) {
  return 0x10000u + ((high & 0x3FFu) << 10) + (low & 0x3FFu);
}

struct Character {
  uint32_t code_point;
  uint32_t units;  // 1 or 2
};

// The character at p in a terminated string (the unit after a high surrogate is read only
// when p[0] is one; a terminator there is no low surrogate).
inline Character character_at(const uint16_t* p) {
  if (is_high_surrogate(p[0]) && is_low_surrogate(p[1])) return {pair_code_point(p[0], p[1]), 2};
  return {p[0], 1};
}

// The character at p with `available` units left (at least 1).
inline Character character_at(const uint16_t* p, int64_t available) {
  if (available > 1 && is_high_surrogate(p[0]) && is_low_surrogate(p[1]))
    return {pair_code_point(p[0], p[1]), 2};
  return {p[0], 1};
}

}  // namespace tvu::chars
