#pragma once
// Allocation of collation handles and of the page tables of file-based handles.
#include "collate/builtin_collations.h"
#include "collate/collation_handle.h"
#include "collate/sort_table.h"

namespace tvu::collate {

// A new handle holding the row's words; null when out of memory.
unisort_Handle* new_handle(const CollationRow& row);
// Frees a handle and, when it is not built-in, its page table.
void free_handle(unisort_Handle* handle);

// Gives a file-based handle the pages of its loaded table and the lists every loaded table
// uses (the ae expansions, no contractions, the Thai-Lao reorders). False, with the handle
// unchanged, when out of memory.
bool take_pages_of(unisort_Handle& handle, const LoadedSortTable& table);

}  // namespace tvu::collate
