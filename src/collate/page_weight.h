#pragma once
// The weight word a collation's pages give a character, and the form in which a collation
// uses a weight from its tables: masked to its levels and, upper case first, case-ordered.
#include <cstddef>
#include <cstdint>

#include "collate/collation_handle.h"
#include "collate/generated/collation_tables.h"
#include "text/utf16.h"

namespace tvu::collate {

// The page of a high byte: the collation's own, else the default page (null when the default
// weights have none either).
inline Page page_for(const unisort_Handle& handle, uint32_t high) {
  const PageTable* table = handle.page_table;
  if (table != nullptr && static_cast<int32_t>(high) <= table->highest_page) {
    const Page page = table->pages[high];
    if (page != nullptr) return page;
  }
  return generated::default_pages[high];
}

// The page weight of a basic-plane code point; 0 outside its page's [first, last].
inline Weight unit_weight(const unisort_Handle& handle, uint32_t code_point) {
  const Page page = page_for(handle, code_point >> 8);
  if (page == nullptr) return 0;
  const uint32_t low = code_point & 0xFFu;
  if (low < page[0] || low > page[1]) return 0;
  return page[2 + low - page[0]];
}

struct Lookup {
  Weight weight;
  uint32_t units;
};

// The page weight of the character at p, before end: an ill-formed surrogate has weight 0 and
// one unit, a supplementary character weight 0 and two units.
inline Lookup page_weight(const unisort_Handle& handle, const unichar* p, const unichar* end) {
  const text::Character c = text::character_at(p, static_cast<size_t>(end - p));
  if (c.units == 2 || text::is_surrogate(c.code_point)) return {0, c.units};
  return {unit_weight(handle, c.code_point), 1};
}

// Upper case first: the tertiary of every table weight goes through this table, which swaps
// the lower-case values 2..6 with the upper-case values 8..12, swaps 28 and 29 and sends 1, 7
// and 31 to 0.
inline constexpr uint8_t case_order[32] = {0,  0,  8,  9,  10, 11, 12, 0,  2,  3,  4,
                                           5,  6,  13, 14, 15, 16, 17, 18, 19, 20, 21,
                                           22, 23, 24, 25, 26, 27, 29, 28, 30, 0};

// A weight from the collation's tables as the collation compares it: the level mask drops the
// type bits and the levels the collation ignores.
inline Weight level_weight(const unisort_Handle& handle, Weight weight) {
  const Weight masked = weight & handle.level_mask;
  if ((handle.options & option_upper_case_first) == 0) return masked;
  return case_order[masked & 0x1Fu] | (masked & mask_no_tertiary);
}

// The marker a type-5 weight keeps above its secondary.
inline constexpr Weight variant_marker = 0x2000;

}  // namespace tvu::collate
