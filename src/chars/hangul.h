#pragma once
// Arithmetic decomposition and composition of Hangul syllables.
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

// Writes the conjoining jamo of a syllable (L, V and T when there is one) and a terminator
// into buffer (room for 4 units); returns the number of jamo, 0 when code_point is not a
// syllable (buffer then holds only the terminator).
uint32_t hangul_decompose(uint32_t code_point, uint16_t buffer[4]);

// The syllable made of a + b (L + V, or an LV syllable + T), or 0.
uint32_t hangul_compose(uint32_t a, uint32_t b);

}  // namespace tvu::chars
