// The sort-table cache, its payloads and its clear export.
#include "collate/sort_table_cache.h"

#include "collate/sort_table.h"
#include "frame/memory.h"

namespace tvu::collate {

LoadedSortTable* new_loaded_sort_table() {
  auto* table = static_cast<LoadedSortTable*>(frame::allocate(sizeof(LoadedSortTable)));
  // Index and data need their default values before a failed load or release_loaded_sort_table
  // passes them to frame::release.
  if (table != nullptr) *table = LoadedSortTable{};
  return table;
}

void release_loaded_sort_table(void* payload) {
  auto* table = static_cast<LoadedSortTable*>(payload);
  if (table == nullptr) return;
  // Both blocks go before the table, because their pointers are read out of it.
  frame::release(table->index);
  frame::release(table->data);
  frame::release(table);
}

tablefiles::TableCache& sort_table_cache() {
  // The release function bound here casts each payload to LoadedSortTable, so no other type may be
  // stored.
  return tablefiles::cache_instance<release_loaded_sort_table,
                                    frame::Semaphore::sort_table_cache>();
}

}  // namespace tvu::collate

extern "C" TVU_API int32_t TVU_CALL unisort_SrtCacheClear() {
  return tvu::tablefiles::clear_cache_export(tvu::collate::sort_table_cache(), UNIRC_IN_USE);
}
