/*
 * Creates and frees loaded conversion tables and selects the index and data arrays for one
 * direction of conversion. The table owns its four arrays, and a selection only borrows them, so
 * it must not outlive the table.
 */
#include "convert/conversion_table.h"

#include "frame/memory.h"

namespace tvu::convert {

LoadedConversionTable* new_loaded_table() {
  auto* table = static_cast<LoadedConversionTable*>(frame::allocate(sizeof(LoadedConversionTable)));
  if (table != nullptr) *table = LoadedConversionTable{};
  return table;
}

// Takes a void pointer because the conversion cache is given it as its release function. The
// arrays go first, since their pointers live in the table.
void release_loaded_table(void* payload) {
  auto* table = static_cast<LoadedConversionTable*>(payload);
  if (table == nullptr) return;
  frame::release(table->to_unicode_index);
  frame::release(table->from_unicode_index);
  frame::release(table->to_unicode_data);
  frame::release(table->from_unicode_data);
  frame::release(table);
}

int32_t table_pages(const LoadedConversionTable* table, TableDirection direction,
                    TablePages& pages) {
  if (table == nullptr) return UNIRC_CVT_NO_TABLE;
  const bool to_unicode = direction == TableDirection::to_unicode;
  pages.index = to_unicode ? table->to_unicode_index : table->from_unicode_index;
  pages.data = static_cast<const unsigned char*>(to_unicode ? table->to_unicode_data
                                                            : table->from_unicode_data);
  pages.wide = (to_unicode ? table->header.to_unicode_width
                           : table->header.from_unicode_width) == 2;
  // The page fields are already set when this fails, so callers must go by the result.
  return pages.index != nullptr && pages.data != nullptr ? UNIRC_OK : UNIRC_CVT_NO_TABLE;
}

}  // namespace tvu::convert
