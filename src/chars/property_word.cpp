// Property words of units and characters.
#include "chars/property_word.h"

#include "chars/table_lookup.h"
#include "text/utf16.h"

namespace tvu::chars {

uint32_t unit_property(uint16_t unit) { return property_word(unit); }

uint32_t character_property(const uint16_t* p) {
  if (!text::is_high_surrogate(p[0])) return property_word(p[0]);
  // p[1] is read only after a high surrogate; one without its low half gets a fixed word, not a
  // lookup.
  if (!text::is_low_surrogate(p[1])) return surrogate_word;
  return property_word(text::combine_surrogates(p[0], p[1]));
}

int32_t decimal_digit_value(uint16_t unit) {
  if ((property_word(unit) & decimal_digit_flags) != decimal_digit_flags) return -1;
  return numeric_value(unit);
}

int32_t bidi_class(uint32_t word) {
  // These two words bypass bits 24 to 27, where other words hold the class: 0x2A000000 gives 10.
  if (word == 0 || word == noncharacter_word) return 1;
  return static_cast<int32_t>((word >> 24) & 0xFu);
}

}  // namespace tvu::chars
