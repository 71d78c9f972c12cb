#pragma once
// Collation elements: the character (or characters) that start at a position of a string and
// the weights they carry under a collation. Comparison and sort keys see strings only through
// these readers.
#include <cstdint>

#include "collate/collation_handle.h"
#include "collate/list_search.h"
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

// The element at p (p before end, a handle that reads tables) whose raw weight is known
// already: its weights and units, as read_element gives them.
uint32_t element_weights(const unisort_Handle& handle, const unichar* p, const unichar* end,
                         Lookup raw, Weight* weights, uint32_t* count);

// The units and the number of weights of the element at p, as read_element gives them.
uint32_t count_element(const unisort_Handle& handle, const unichar* p, const unichar* end,
                       uint32_t* count);

// The contractions of a contraction start: the first entry of the collation's own list for
// it and that of the default list, tried in this order (either may be null).
struct Contractions {
  const ContractionEntry* entries[2];

  // Whether a suffix of at least min_length units begins with `unit`.
  bool may_take(unichar unit, uint32_t min_length) const;
};
Contractions contractions_of(const unisort_Handle& handle, unichar start);

// The contractions of a contraction start that may take a unit which cannot be absorbed, or
// more than one unit: those of contractions_of, but for the default starts below
// mark_contractions_end under a built-in page table only the collation's own (the default
// list takes one mark after them).
inline Contractions contractions_beyond_a_mark(const unisort_Handle& handle, unichar start) {
  if (start < generated::mark_contractions_end && flat_pages_of(handle) != nullptr)
    return {{first_entry(handle.contractions, &ContractionEntry::first, start), nullptr}};
  return contractions_of(handle, start);
}

// Whether the collation reorders `character` with `follower` after it.
bool reorders_with(const unisort_Handle& handle, unichar character, unichar follower);

// Whether elements come from the collation's tables; the two binary orders have none.
inline bool reads_tables(const unisort_Handle& handle) {
  return handle.collation_id != code_unit_order_id && handle.collation_id != code_point_order_id;
}

}  // namespace tvu::collate
