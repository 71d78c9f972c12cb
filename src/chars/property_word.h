#pragma once
// The property word of a character and its fields, for this layer and the layers above.
#include <cstdint>

namespace tvu::chars {

inline constexpr uint32_t kind_mask = 0xF0000000u;
inline constexpr uint32_t surrogate_word = 0x31000000u;
inline constexpr uint32_t noncharacter_word = 0x8F000000u;
// A graphic character with the numeric and decimal-digit flags: a decimal digit of any script.
inline constexpr uint32_t decimal_digit_flags = 0x20000030u;
// Set for the non-spacing and enclosing marks.
inline constexpr uint32_t nonspacing_mark_flag = 0x00100000u;

// The word of a single UTF-16 unit (a surrogate unit gives surrogate_word).
uint32_t unit_property(uint16_t unit);
// The word of the character at p: a surrogate pair is one character; an unpaired high
// surrogate gives surrogate_word.
uint32_t character_property(const uint16_t* p);
// The value 0..9 of a unit that is a decimal digit of any script; -1 for every other unit.
int32_t decimal_digit_value(uint16_t unit);
// The bidi class of a word; unassigned code points and noncharacters count as L (1).
int32_t bidi_class(uint32_t word);

}  // namespace tvu::chars
