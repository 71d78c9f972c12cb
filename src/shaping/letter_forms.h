#pragma once
// The two tables between letters and presentation forms: the forms of each letter and the
// letters of each form.
#include <cstdint>

#include "shaping/generated/shaping_tables.h"

namespace tvu::shaping {

namespace g = generated;

// Whether a unit has presentation forms: the letters of U+06D4..U+06FC and some others have
// none. A row with any form has its isolated form.
constexpr bool has_forms(uint16_t u) {
  return u - g::forms_first <= g::forms_last - g::forms_first &&
         g::presentation_forms[u - g::forms_first][0] != 0;
}

// The presentation forms of a unit (isolated, final, initial, medial), null when it has none.
constexpr const uint16_t* presentation_row(uint16_t u) {
  return has_forms(u) ? g::presentation_forms[u - g::forms_first] : nullptr;
}

// The unit shaping writes for a letter in a form: that presentation form, the isolated one
// where the letter has no such form.
constexpr uint16_t form_in_row(const uint16_t* row, uint8_t form) {
  return row[form] != 0 ? row[form] : row[0];
}

// The same for any letter: a letter without forms is written unchanged.
constexpr uint16_t shaped_form(uint16_t letter, uint8_t form) {
  return has_forms(letter) ? form_in_row(g::presentation_forms[letter - g::forms_first], form)
                           : letter;
}

// The presentation forms of both tables numbered one after the other, Forms-A first.
inline constexpr uint32_t forms_a_count =
    g::forms_a_expansions_last - g::forms_a_expansions_first + 1;
inline constexpr uint32_t form_count =
    forms_a_count + g::forms_b_expansions_last - g::forms_b_expansions_first + 1;

// The number of a presentation form; form_count for a unit of neither range. Forms-B, where
// the letters of Arabic have their forms, is looked at first.
constexpr uint32_t form_number(uint16_t u) {
  if (u - g::forms_b_expansions_first < form_count - forms_a_count)
    return forms_a_count + (u - g::forms_b_expansions_first);
  if (u - g::forms_a_expansions_first < forms_a_count) return u - g::forms_a_expansions_first;
  return form_count;
}

// The code point and the expansion of the presentation form of a number below form_count.
constexpr uint16_t form_unit(uint32_t number) {
  return static_cast<uint16_t>(number < forms_a_count
                                   ? g::forms_a_expansions_first + number
                                   : g::forms_b_expansions_first + (number - forms_a_count));
}
constexpr const Expansion& expansion_at(uint32_t number) {
  return number < forms_a_count ? g::forms_a_expansions[number]
                                : g::forms_b_expansions[number - forms_a_count];
}

}  // namespace tvu::shaping
