#pragma once
// Walking a string element by element, with the fast path of sort keys and comparison.
//
// Most text is made of units that nothing joins: a unit (no surrogate) whose page weight is
// no contraction start, or one that no contraction of it takes further, followed by a unit
// that cannot be absorbed (see may_join) or by the end, is its own raw weight with one unit.
// For those the cursor takes the page weight itself, and keeps the next unit's page weight
// for the next step, so that every unit is looked up once. Contractions, surrogates, units
// followed by a possible mark and the binary orders go to the full reader.
#include <cstdint>

#include "collate/element_reader.h"

namespace tvu::collate {

// The weight of a unit that is an element of one plain weight with a primary by itself, or
// 0: w is its page weight, `after` the page weight of the unit after it (0 at the end),
// `next` that unit. A contraction start is one when no contraction of it begins with the
// next unit: it keeps its weight without the type.
inline Weight single_plain_weight(const unisort_Handle& handle, unichar unit, Weight w,
                                  bool last, unichar next, Weight after) {
  if (may_join(after)) return 0;
  if (type_of(w) == type_contraction_start) {
    if (primary_of(w) == 0 || (!last && contractions_of(handle, unit).may_take(next, 1))) return 0;
    return w & ~0xE000u;
  }
  return is_plain_with_primary(w) ? w : 0;
}

// Whether a unit is an ignorable element by itself: w its page weight, `after` that of the
// unit after it (0 at the end).
inline bool single_ignorable(const unisort_Handle& handle, unichar unit, Weight w, Weight after) {
  if (may_join(after)) return false;
  switch (type_of(w)) {
    case type_space_class:
      return unit != 0x0020 || (handle.options & option_space_not_ignorable) == 0;
    case type_ignorable_6:
    case type_ignorable_7:
      return true;
    default:
      return false;
  }
}

class ElementCursor {
 public:
  ElementCursor(const unisort_Handle& handle, const unichar* begin, const unichar* end)
      : handle_(&handle), p_(begin), end_(end), tables_(reads_tables(handle)), pages_(handle) {}

  const unisort_Handle& handle() const { return *handle_; }
  const unichar* position() const { return p_; }
  const unichar* end() const { return end_; }
  bool at_end() const { return p_ == end_; }

  // Reads the element at the position (not at the end) into weights (room for
  // element_weights_most), moves past it and returns its number of weights.
  uint32_t read(Weight* weights) {
    uint32_t count = 0;
    const unichar* at = p_;
    if (tables_ && !text::is_surrogate(at[0])) {
      const Weight w = ahead_at_ == at ? ahead_ : pages_.weight(at[0]);
      const unichar* next = at + 1;
      const bool last = next == end_;
      const Weight after = last ? 0 : pages_.weight(next[0]);
      ahead_ = after;
      ahead_at_ = next;
      const Weight plain = single_plain_weight(*handle_, at[0], w, last, last ? 0 : next[0], after);
      if (plain != 0) {
        p_ = next;
        weights[0] = level_weight(*handle_, plain);
        return 1;
      }
      if (type_of(w) != type_contraction_start && !may_join(after)) {
        p_ = at + element_weights(*handle_, at, end_, {w, 1}, weights, &count);
        return count;
      }
    }
    p_ += read_element(*handle_, p_, end_, weights, &count);
    return count;
  }

 private:
  const unisort_Handle* handle_;
  const unichar* p_;
  const unichar* end_;
  bool tables_;
  PageCache pages_;
  const unichar* ahead_at_ = nullptr;  // where ahead_ is the page weight
  Weight ahead_ = 0;
};

}  // namespace tvu::collate
