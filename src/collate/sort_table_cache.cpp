// The sort-table cache and its clear export.
#include "collate/sort_table_cache.h"

#include "frame/memory.h"

namespace tvu::collate {

// A loaded sort table is one block of the frame's allocator.
tablefiles::TableCache& sort_table_cache() {
  return tablefiles::cache_instance<frame::release, frame::Semaphore::sort_table_cache>();
}

}  // namespace tvu::collate

extern "C" TVU_API int32_t TVU_CALL unisort_SrtCacheClear() {
  return tvu::tablefiles::clear_cache_export(tvu::collate::sort_table_cache(), UNIRC_IN_USE);
}
