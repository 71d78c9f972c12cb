#pragma once
// The combining marks a character absorbs and the secondary they give it, for the full
// reader and for the cursor's path of a letter with its marks.
#include <cstdint>

#include "chars/property_word.h"
#include "chars/table_lookup.h"
#include "collate/collation_handle.h"
#include "collate/page_weight.h"

namespace tvu::collate {

inline constexpr Weight secondary_bits = 0x1FE0;
inline constexpr Weight mark_bits = 0xFFE0;  // a mark's type and secondary, ORed into its base

inline bool is_nonspacing_mark(uint32_t code_point) {
  return (chars::property_word(code_point) & chars::nonspacing_mark_flag) != 0;
}

// The halfwidth katakana voiced and semi-voiced sound marks join the kana before them.
inline bool is_halfwidth_sound_mark(uint32_t code_point) {
  return code_point == 0xFF9E || code_point == 0xFF9F;
}

// Whether the unit c with page weight m is a mark that the character before it absorbs: a
// mark without primary, of tertiary 2 at most (the halfwidth sound marks whatever their
// tertiary). Only a single unit of the basic plane can be one: any other character has page
// weight 0.
inline bool absorbs(unichar c, Weight m) {
  return may_join(m) &&
         (is_halfwidth_sound_mark(c) || (tertiary_of(m) <= 2 && is_nonspacing_mark(c)));
}

// The marks absorbed from a position on: how many, the page weights of the first two, and
// the page weight of the unit after them (0 at the end).
struct AbsorbedMarks {
  uint32_t count = 0;
  Weight first[2] = {0, 0};
  Weight next = 0;
};

// The marks absorbed from q (not at its end; `next` is the page weight there): at_end(q)
// tells where the string ends, weight_of(unit) gives a unit's page weight (0 for a
// surrogate).
template <class AtEnd, class WeightOf>
inline AbsorbedMarks absorbed_marks(const unichar* q, Weight next, AtEnd at_end,
                                    WeightOf weight_of) {
  AbsorbedMarks marks;
  while (absorbs(*q, next)) {
    if (marks.count < 2) marks.first[marks.count] = next;
    ++marks.count;
    ++q;
    if (at_end(q)) {
      next = 0;
      break;
    }
    next = weight_of(*q);
  }
  marks.next = next;
  return marks;
}

// The raw weight of the character at p (page weight base) with two or more absorbed marks:
// the combining-sequence table's increment of a reference mark gives its secondary.
Weight with_mark_sequence(const unisort_Handle& handle, Weight base, const unichar* p,
                          const AbsorbedMarks& marks);

// The raw weight of the character at p (page weight base) with its absorbed marks, when the
// collation uses the secondary level (without it the marks change nothing): one mark gives
// its own secondary (and type bits).
inline Weight with_marks(const unisort_Handle& handle, Weight base, const unichar* p,
                         const AbsorbedMarks& marks) {
  if (marks.count == 0 || !uses_secondary(handle.level_mask)) return base;
  if (marks.count == 1) return (base & ~secondary_bits) | (marks.first[0] & mark_bits);
  return with_mark_sequence(handle, base, p, marks);
}

}  // namespace tvu::collate
