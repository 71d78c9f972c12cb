#pragma once
// Arithmetic decomposition and composition of Hangul syllables:
// 0xAC00 + (L * 21 + V) * 28 + T.
#include <cstdint>

namespace tvu::chars {

inline constexpr uint32_t hangul_first = 0xAC00;
inline constexpr uint32_t hangul_count = 11172;
inline constexpr uint32_t leading_first = 0x1100;
inline constexpr uint32_t leading_count = 19;
inline constexpr uint32_t vowel_first = 0x1161;
inline constexpr uint32_t vowel_count = 21;
inline constexpr uint32_t trailing_base = 0x11A7;  // "no trailing consonant"
inline constexpr uint32_t trailing_count = 28;

inline bool is_hangul_syllable(uint32_t code_point) {
  return code_point - hangul_first < hangul_count;
}

// The jamo that follow a leading consonant or an LV syllable in a syllable.
inline bool is_vowel_or_trailing_jamo(uint32_t code_point) {
  return code_point - vowel_first < vowel_count ||
         code_point - (trailing_base + 1) < trailing_count - 1;
}

inline constexpr uint32_t hangul_jamo_most = 3;

// Writes the conjoining jamo of a syllable (L, V and T when there is one) to jamo (room for
// hangul_jamo_most units); returns their number, 0 when code_point is not a syllable (nothing
// is written then).
inline uint32_t hangul_decompose(uint32_t code_point, uint16_t* jamo) {
  if (!is_hangul_syllable(code_point)) return 0;
  const uint32_t index = code_point - hangul_first;
  const uint32_t leading_vowel = index / trailing_count;
  const uint32_t trailing = index - leading_vowel * trailing_count;
  jamo[0] = static_cast<uint16_t>(leading_first + leading_vowel / vowel_count);
  jamo[1] = static_cast<uint16_t>(vowel_first + leading_vowel % vowel_count);
  if (trailing == 0) return 2;
  jamo[2] = static_cast<uint16_t>(trailing_base + trailing);
  return 3;
}

// The syllable made of a + b (L + V, or an LV syllable + T), or 0.
inline uint32_t hangul_compose(uint32_t a, uint32_t b) {
  if (a - leading_first < leading_count && b - vowel_first < vowel_count)
    return hangul_first + ((a - leading_first) * vowel_count + (b - vowel_first)) * trailing_count;
  if (is_hangul_syllable(a) && (a - hangul_first) % trailing_count == 0 && b > trailing_base &&
      b < trailing_base + trailing_count)
    return a + (b - trailing_base);
  return 0;
}

}  // namespace tvu::chars
