// Hangul syllables: 0xAC00 + (L * 21 + V) * 28 + T.
#include "chars/hangul.h"

namespace tvu::chars {

uint32_t hangul_compose(uint32_t a, uint32_t b) {
  // Unsigned subtraction wraps for values below the range, so one comparison checks both ends.
  if (a - leading_first < leading_count && b - vowel_first < vowel_count)
    return hangul_first + ((a - leading_first) * vowel_count + (b - vowel_first)) * trailing_count;
  // Remainder 0 means no trailing consonant yet: 0xD558 + 0x11AB gives 0xD55C.
  if (is_hangul_syllable(a) && (a - hangul_first) % trailing_count == 0 && b > trailing_base &&
      b < trailing_base + trailing_count)
    return a + (b - trailing_base);
  return 0;
}

}  // namespace tvu::chars
