#pragma once
// The collation handle: what a collation id (or a sort table file) resolves to, in the order
// of its fourteen words. Built-in handles point at static data only; a file-based handle owns
// its page table and shares the loaded file through its sort-table cache entry.
#include <cstdint>

#include "collate/collation_data.h"
#include "talvekuni.h"

namespace tvu::collate {

// Option flags.
constexpr uint32_t option_case_insensitive_variant = 0x01;  // marks rows; never tested
constexpr uint32_t option_accent_insensitive_variant = 0x02;  // marks rows; never tested
constexpr uint32_t option_accent_rule = 0x08;
constexpr uint32_t option_no_tie_break = 0x10;
constexpr uint32_t option_space_not_ignorable = 0x20;
constexpr uint32_t option_upper_case_first = 0x40;
constexpr uint32_t option_reverse_tie_break = 0x80;

// Level masks.
constexpr uint32_t mask_all_levels = 0xFFFF1FFF;
constexpr uint32_t mask_no_tertiary = 0xFFFF1FE0;
constexpr uint32_t mask_primary_only = 0xFFFF0000;

constexpr bool uses_secondary(uint32_t level_mask) { return (level_mask & 0x1FE0u) != 0; }
constexpr bool uses_tertiary(uint32_t level_mask) { return (level_mask & 0x1Fu) != 0; }

// The collations with fixed binary orders and no tables.
constexpr int32_t code_unit_order_id = 50;
constexpr int32_t code_point_order_id = 260;
// The id of a collation known only by its file name.
constexpr int32_t file_template_id = -2;

}  // namespace tvu::collate

struct unisort_Handle {
  int32_t collation_id;
  int32_t built_in;
  int32_t reserved_1;
  int32_t reserved_2;
  void* table_entry;  // the sort-table cache entry of a file-based handle, or null
  const tvu::collate::PageTable* page_table;
  const tvu::collate::ExpansionEntry* expansions;      // null: the default list only
  const tvu::collate::ContractionEntry* contractions;  // null: the default list only
  const tvu::collate::ReorderEntry* reorders;          // null: nothing reorders
  const tvu::collate::AccentSet* accents;              // null: no accent set
  int32_t holds_reference;
  int32_t group;
  uint32_t options;
  uint32_t level_mask;
};
