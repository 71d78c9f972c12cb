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

// The slot of a low byte in a page (null: no page); 0 outside the page's [first, last].
inline Weight slot_of(Page page, uint32_t low) {
  if (page == nullptr || low < page[0] || low > page[1]) return 0;
  return page[2 + low - page[0]];
}

// The flat pages of a collation's page table, or null (a loaded sort table, the binary
// orders).
inline const FlatPages* flat_pages_of(const unisort_Handle& handle) {
  return handle.page_table != nullptr ? handle.page_table->flat : nullptr;
}

// The page weight of a basic-plane code point.
inline Weight unit_weight(const unisort_Handle& handle, uint32_t code_point) {
  if (const FlatPages* flat = flat_pages_of(handle))
    return flat->pages[code_point >> 8][code_point & 0xFFu];
  return slot_of(page_for(handle, code_point >> 8), code_point & 0xFFu);
}

// Page weights of single units through the page of the last unit looked up, for walks over
// text, which mostly stays in one page. Surrogates have no weight.
class PageCache {
 public:
  explicit PageCache(const unisort_Handle& handle) : handle_(&handle) {}

  Weight weight(uint32_t unit) {
    if (unit >> 8 != high_) select(unit >> 8);
    const uint32_t index = (unit & 0xFFu) - first_;
    return index < slots_ ? page_[2 + index] : 0;
  }

 private:
  void select(uint32_t high) {
    high_ = high;
    page_ = text::is_surrogate(high << 8) ? nullptr : page_for(*handle_, high);
    const bool usable = page_ != nullptr && page_[1] >= page_[0];
    first_ = usable ? page_[0] : 0;
    slots_ = usable ? page_[1] - page_[0] + 1 : 0;
  }

  const unisort_Handle* handle_;
  uint32_t high_ = 0x100;  // the high byte of page_; none yet
  uint32_t first_ = 0;
  uint32_t slots_ = 0;
  Page page_ = nullptr;
};

// Page weights of single units through the flat pages of a built-in page table, for walks
// over text. Surrogates have no weight.
class FlatUnits {
 public:
  explicit FlatUnits(const unisort_Handle& handle) : flat_(flat_pages_of(handle)) {}

  Weight weight(uint32_t unit) const { return flat_->pages[unit >> 8][unit & 0xFFu]; }

 private:
  const FlatPages* flat_;
};

// Returns walk(units) with the lookup of single units that suits the collation: the flat
// pages when it has them, else the page cache (a loaded sort table, the binary orders).
template <class Walk>
auto with_unit_weights(const unisort_Handle& handle, Walk walk) {
  if (flat_pages_of(handle) != nullptr) return walk(FlatUnits(handle));
  return walk(PageCache(handle));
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

// The tertiary of a masked weight through the case-order table.
inline Weight case_ordered(Weight masked) {
  return case_order[masked & 0x1Fu] | (masked & mask_no_tertiary);
}

// A weight from the collation's tables as the collation compares it: the level mask drops the
// type bits and the levels the collation ignores.
inline Weight level_weight(const unisort_Handle& handle, Weight weight) {
  const Weight masked = weight & handle.level_mask;
  return (handle.options & option_upper_case_first) != 0 ? case_ordered(masked) : masked;
}

// Whether a unit with this page weight may be absorbed by the character before it: absorbing
// stops at a weight of 0, of type 3 or with a primary. (A low surrogate, whose page weight
// is 0, belongs to the high surrogate before it all the same.)
inline bool may_join(Weight w) {
  // Without branches: walks test it at every unit, where its outcome depends on the text.
  return (w - 1u < 0xFFFFu) & (type_of(w) != type_space_class);
}

// The marker a type-5 weight keeps above its secondary.
inline constexpr Weight variant_marker = 0x2000;

}  // namespace tvu::collate
