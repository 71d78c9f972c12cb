#pragma once
#include "frame/tablefiles/table_cache.h"

namespace tvu::collate {

// The cache of loaded sort tables, guarded by the sort-table-cache semaphore.
frame::TableCache& sort_table_cache();

}  // namespace tvu::collate
