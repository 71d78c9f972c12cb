#pragma once
// Collation elements: the character (or characters) that start at a position of a string and
// the weights they carry under a collation. Comparison and sort keys see strings only through
// these readers.
#include <cstdint>

#include "collate/collation_handle.h"
#include "collate/page_weight.h"
#include "talvekuni.h"

namespace tvu::collate {

// The most weights one element carries; a weight buffer holds this many.
inline constexpr uint32_t element_weights_most = 18;

// The looked-up weight of the character at p (p before end), after contractions and absorbed
// combining marks, with its type still in place, and the units it takes.
Lookup raw_weight(const unisort_Handle& handle, const unichar* p, const unichar* end);

// Reads the element at p: returns the units it takes (0 only when p is end) and writes its
// weights (none when it is ignorable) to weights, their number to *count.
uint32_t read_element(const unisort_Handle& handle, const unichar* p, const unichar* end,
                      Weight* weights, uint32_t* count);

// The units and the number of weights of the element at p, as read_element gives them.
uint32_t count_element(const unisort_Handle& handle, const unichar* p, const unichar* end,
                       uint32_t* count);

// Whether elements come from the collation's tables; the two binary orders have none.
inline bool reads_tables(const unisort_Handle& handle) {
  return handle.collation_id != code_unit_order_id && handle.collation_id != code_point_order_id;
}

// The fast path of the readers, for handles that read tables: true, with the weight, when the
// element at p (p before end) is the one unit at p with a plain weight that has a primary
// while the unit after it, if any, has a primary too. Then nothing joins the unit: only a
// contraction start, a reordering or expanding character or a character without primary (a
// combining mark, U+FF9E/U+FF9F, a surrogate) makes an element of more than one unit or
// weight, and a unit with a primary stops the absorbing of marks. Everything else is left to
// read_element.
inline bool plain_element(const unisort_Handle& handle, const unichar* p, const unichar* end,
                          Weight* weight) {
  const uint32_t unit = p[0];
  if (text::is_surrogate(unit)) return false;
  const Weight w = unit_weight(handle, unit);
  if (type_of(w) != type_plain || primary_of(w) == 0) return false;
  if (p + 1 != end) {
    const uint32_t next = p[1];
    if (text::is_surrogate(next) || primary_of(unit_weight(handle, next)) == 0) return false;
  }
  *weight = level_weight(handle, w);
  return true;
}

}  // namespace tvu::collate
