#pragma once
// Joining classes of units seen as neighbours and the search for a letter's neighbours, which
// shaping and the base form share.
#include <cstdint>

#include "chars/property_word.h"
#include "chars/table_lookup.h"
#include "shaping/generated/shaping_tables.h"
#include "shaping/letter_forms.h"

namespace tvu::shaping {

namespace g = generated;

// Joining classes 0..4 index the form table; a transparent unit is passed over instead.
inline constexpr int8_t non_joining = 0, join_causing = 4, transparent = 5;

inline constexpr uint16_t zero_width_non_joiner = 0x200C;
inline constexpr uint16_t zero_width_joiner = 0x200D;

// The class table of U+0622..U+06FC.
constexpr bool in_class_table(uint32_t u) {
  return u - g::joining_first <= g::joining_last - g::joining_first;
}
constexpr int8_t class_in_table(uint32_t u) { return g::joining_classes[u - g::joining_first]; }

// The class of u as a neighbour: the table's for U+0622..U+06FC; a ZWJ causes joining; the
// line and paragraph separators and the bidi embedding controls (U+2028..U+202E) and the
// non-spacing marks are passed over; every other unit, U+0621, ZWNJ and NUL among them, is
// non-joining.
inline int8_t neighbour_class(uint16_t u) {
  if (in_class_table(u)) return class_in_table(u);
  if (u == zero_width_joiner) return join_causing;
  if (u - 0x2028u <= 0x202Eu - 0x2028u) return transparent;
  // No presentation form is a mark: the base form meets them often, and they need no lookup.
  if (form_number(u) != form_count) return non_joining;
  return (chars::property_word(u) & chars::nonspacing_mark_flag) != 0 ? transparent : non_joining;
}

// The class of the nearest unit before `end`, back to `begin`, that is not transparent;
// non-joining when there is none.
inline int8_t previous_neighbour_class(const uint16_t* begin, const uint16_t* end) {
  while (end != begin) {
    const int8_t cls = neighbour_class(*--end);
    if (cls != transparent) return cls;
  }
  return non_joining;
}

// The nearest unit from `p` on, before `end`, that is not transparent (`end` when there is
// none) and its class (non-joining when there is none). A NUL, where the search stops, is such
// a unit and non-joining.
struct Neighbour {
  const uint16_t* at;
  int8_t cls;
};

inline Neighbour next_neighbour(const uint16_t* p, const uint16_t* end) {
  for (; p != end; ++p) {
    const int8_t cls = neighbour_class(*p);
    if (cls != transparent) return {p, cls};
  }
  return {end, non_joining};
}

// The form index (0 isolated, 1 final, 2 initial, 3 medial) of a letter between neighbours
// of these classes.
constexpr uint8_t form_between(int8_t previous, int8_t next) {
  return g::form_table[previous][next];
}

// Whether a neighbour of this class joins the letter after it, or the letter before it.
constexpr bool joins_forward(int8_t cls) { return (form_between(cls, non_joining) & 1) != 0; }
constexpr bool joins_backward(int8_t cls) { return (form_between(non_joining, cls) & 2) != 0; }

}  // namespace tvu::shaping
