// Hangul syllables: 0xAC00 + (L * 21 + V) * 28 + T.
#include "chars/hangul.h"

namespace tvu::chars {

uint32_t hangul_decompose(uint32_t code_point, uint16_t buffer[4]) {
  if (!is_hangul_syllable(code_point)) {
    buffer[0] = 0;
    return 0;
  }
  const uint32_t index = code_point - hangul_first;
  const uint32_t trailing = index % trailing_count;
  buffer[0] = static_cast<uint16_t>(leading_first + index / (vowel_count * trailing_count));
  buffer[1] = static_cast<uint16_t>(vowel_first + (index % (vowel_count * trailing_count)) /
                                                      trailing_count);
  uint32_t count = 2;
  if (trailing != 0) buffer[count++] = static_cast<uint16_t>(trailing_base + trailing);
  buffer[count] = 0;
  return count;
}

uint32_t hangul_compose(uint32_t a, uint32_t b) {
  if (a - leading_first < leading_count && b - vowel_first < vowel_count)
    return hangul_first + ((a - leading_first) * vowel_count + (b - vowel_first)) * trailing_count;
  if (is_hangul_syllable(a) && (a - hangul_first) % trailing_count == 0 && b > trailing_base &&
      b < trailing_base + trailing_count)
    return a + (b - trailing_base);
  return 0;
}

}  // namespace tvu::chars
