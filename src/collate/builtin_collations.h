#pragma once
// The built-in collations: one row per collation id, with the page tables and lists the rows
// point at. All of it is constant data.
#include <cstdint>

#include "collate/collation_data.h"
#include "collate/collation_handle.h"

namespace tvu::collate {

// A row of the built-in collation table, in the order of the handle's words it fills (every
// other handle word is 0). A row with built_in 0 takes its pages from the sort table
// file_name; the template row (id file_template_id) names none, its file is the caller's.
struct CollationRow {
  int32_t id;
  int32_t last_id;  // the row serves the ids id..last_id; its handles carry `id`
  int32_t built_in;
  const PageTable* pages;  // null for the binary orders, which have no tables
  const ExpansionEntry* expansions;
  const ContractionEntry* contractions;
  const ReorderEntry* reorders;
  const AccentSet* accents;
  int32_t group;
  uint32_t options;
  uint32_t level_mask;
  const char* file_name;  // base name of the sort table, or null
};

// The row that serves `id` (ids 52 and 53 share one), or null when no row does.
const CollationRow* find_collation_row(int32_t id);

// The handle a row describes, before any file is loaded.
constexpr unisort_Handle handle_of(const CollationRow& row) {
  unisort_Handle handle{};
  handle.collation_id = row.id;
  handle.built_in = row.built_in;
  handle.page_table = row.pages;
  handle.expansions = row.expansions;
  handle.contractions = row.contractions;
  handle.reorders = row.reorders;
  handle.accents = row.accents;
  handle.group = row.group;
  handle.options = row.options;
  handle.level_mask = row.level_mask;
  return handle;
}

// Page tables of the built-in collations: the default one overrides no page; variants A, B,
// Nordic and Spanish replace page 0; Hungarian replaces pages 0 and 1.
extern const PageTable default_page_table;
extern const PageTable variant_a_page_table;
extern const PageTable variant_b_page_table;
extern const PageTable nordic_page_table;
extern const PageTable spanish_page_table;
extern const PageTable hungarian_page_table;

// U+00C6 and U+00E6 expanded to the weights of A E and a e.
extern const ExpansionEntry ae_expansions[3];
// ch and ll as letters of their own, sorted by first character (C, L, c, l).
extern const ContractionEntry spanish_contractions[5];
// cs, dzs, gy, ly, ny, sz, ty and zs, sorted by first character (upper-case letters first).
extern const ContractionEntry hungarian_contractions[17];
// The Thai and Lao prevowels U+0E40..U+0E44 and U+0EC0..U+0EC4 with the consonants they
// sort after.
extern const ReorderEntry thai_lao_reorders[11];
// The secondaries of acute, grave, circumflex, diaeresis and cedilla: 50, 53, 60, 71, 85.
extern const AccentSet french_accents;

}  // namespace tvu::collate
