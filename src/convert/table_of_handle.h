#pragma once
// The loaded conversion table behind a table-based handle.
#include "convert/conversion_table.h"
#include "convert/converter.h"

namespace tvu::convert {

// The pages of one direction of the handle's table; UNIRC_CVT_NO_TABLE when the handle has no
// table entry or the table lacks the direction.
inline int32_t handle_pages(const Converter& converter, TableDirection direction,
                            TablePages& pages) {
  const auto* entry = static_cast<const tablefiles::CacheEntry*>(converter.table_entry);
  if (entry == nullptr || converter.custom != 0) return UNIRC_CVT_NO_TABLE;
  return table_pages(static_cast<const LoadedConversionTable*>(entry->payload), direction, pages);
}

}  // namespace tvu::convert
