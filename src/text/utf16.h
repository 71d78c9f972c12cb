#pragma once
// Small UTF-16 helpers shared by every layer that walks UTF-16 text.
#include <cstddef>
#include <cstdint>

#include "talvekuni.h"

namespace tvu::text {

inline constexpr uint32_t surrogate_first = 0xD800;
inline constexpr uint32_t surrogate_last = 0xDFFF;
inline constexpr uint32_t supplementary_first = 0x10000;
inline constexpr uint32_t code_point_last = 0x10FFFF;

constexpr bool is_high_surrogate(uint32_t u) { return (u & 0xFC00) == 0xD800 && u <= 0xFFFF; }
constexpr bool is_low_surrogate(uint32_t u) { return (u & 0xFC00) == 0xDC00 && u <= 0xFFFF; }
constexpr bool is_surrogate(uint32_t u) { return u >= surrogate_first && u <= surrogate_last; }

// The code point of the pair (high, low); both must be surrogates of the right kind.
constexpr uint32_t combine_surrogates(uint32_t high, uint32_t low) {
  return supplementary_first + ((high & 0x3FF) << 10 | (low & 0x3FF));
}
// The two halves of a supplementary code point (0x10000..0x10FFFF).
constexpr unichar high_surrogate_of(uint32_t v) {
  return static_cast<unichar>(0xD800 | ((v - supplementary_first) >> 10 & 0x3FF));
}
constexpr unichar low_surrogate_of(uint32_t v) { return static_cast<unichar>(0xDC00 | (v & 0x3FF)); }

// One character read from UTF-16 units: a high surrogate followed by a low surrogate is one
// supplementary character, every other unit stands for itself.
struct Character {
  uint32_t code_point;
  uint32_t units;  // 1 or 2
};

// The character at p in a terminated string (the unit after a high surrogate is read only
// when p[0] is one; a terminator there is no low surrogate).
constexpr Character character_at(const unichar* p) {
  if (is_high_surrogate(p[0]) && is_low_surrogate(p[1]))
    return {combine_surrogates(p[0], p[1]), 2};
  return {p[0], 1};
}

// The character at p with `available` units left (at least 1).
constexpr Character character_at(const unichar* p, size_t available) {
  if (available > 1 && is_high_surrogate(p[0]) && is_low_surrogate(p[1]))
    return {combine_surrogates(p[0], p[1]), 2};
  return {p[0], 1};
}

// Code point order of one unit: surrogates (the halves of supplementary characters) move
// above every other unit of the basic plane, so that comparing mapped units orders
// well-formed strings by code point.
constexpr uint32_t code_point_order(uint32_t u) {
  if (u < surrogate_first) return u;
  if (u <= surrogate_last) return u + 0x2000;
  return u - 0x800;
}

// Number of units before the terminator, but at most `limit`: reads no unit at or after
// s[limit], so a caller can bound the scan by what its output can take. Each unit is checked
// before the next is read (nothing past the terminator is touched); eight checks a round
// keep the loop overhead below the loads. For units of any width.
template <class Unit>
inline size_t length_bounded(const Unit* s, size_t limit) {
  const Unit* p = s;
  for (size_t rounds = limit / 8; rounds != 0; --rounds, p += 8) {
    if (p[0] == 0 || p[1] == 0 || p[2] == 0 || p[3] == 0 || p[4] == 0 || p[5] == 0 ||
        p[6] == 0 || p[7] == 0)
      break;
  }
  size_t n = static_cast<size_t>(p - s);
  while (n < limit && s[n] != 0) ++n;
  return n;
}

// The same for UTF-16, by this processor's kernel (text/kernels.h), which may read whole
// aligned vectors: none past the one that holds the terminator or s[limit - 1].
size_t length_bounded(const unichar* s, size_t limit);

// Number of units before the terminator.
inline size_t length(const unichar* s) { return length_bounded(s, SIZE_MAX); }

}  // namespace tvu::text
