#pragma once
#include "tablefiles/table_cache.h"

namespace tvu::collate {

// The cache of loaded sort tables (LoadedSortTable payloads), guarded by the
// sort-table-cache semaphore.
tablefiles::TableCache& sort_table_cache();

}  // namespace tvu::collate
