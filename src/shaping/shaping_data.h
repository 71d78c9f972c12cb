#pragma once
// The form of the generated shaping tables (shaping/generated/shaping_tables.h).
#include <cstdint>

namespace tvu::shaping {

// The form class of a unit that is no presentation form, or of one without a positional
// decomposition (the others: 0 isolated, 1 final, 2 initial, 3 medial).
inline constexpr uint8_t no_form = 4;

// What one presentation form stands for: its units (U+0020 or U+0600..U+06FF, none for a code
// point without a decomposition) and its form class.
struct Expansion {
  uint16_t units[2];
  uint8_t length;  // 0..2
  uint8_t form_class;
};

}  // namespace tvu::shaping
