// Releasing a collation handle. Its table stays cached until an insertion evicts it or the
// cache is cleared.
#include "collate/collation_handle_memory.h"
#include "collate/sort_table_cache.h"

extern "C" TVU_API int32_t TVU_CALL unisort_HandleFree(unisort_Handle* handle) {
  using namespace tvu::collate;
  if (handle == nullptr) return UNIRC_BAD_COLLATION_HANDLE;
  if (handle->table_entry != nullptr) {
    const int32_t result = tvu::tablefiles::drop_reference(
        sort_table_cache(), static_cast<tvu::tablefiles::CacheEntry*>(handle->table_entry),
        handle->holds_reference != 0);
    if (result != UNIRC_OK) return result;
  }
  free_handle(handle);
  return UNIRC_OK;
}
