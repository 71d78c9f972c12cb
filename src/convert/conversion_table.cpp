#include "convert/conversion_table.h"

#include <cstring>

#include "frame/memory.h"

namespace tvu::convert {
namespace {

uint32_t element(const TablePages& pages, uint32_t position) {
  if (!pages.wide) return pages.data[position];
  uint16_t value;
  std::memcpy(&value, pages.data + 2 * static_cast<size_t>(position), sizeof value);
  return value;
}

}  // namespace

LoadedConversionTable* new_loaded_table() {
  auto* table = static_cast<LoadedConversionTable*>(frame::allocate(sizeof(LoadedConversionTable)));
  if (table != nullptr) *table = LoadedConversionTable{};
  return table;
}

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
  return pages.index != nullptr && pages.data != nullptr ? UNIRC_OK : UNIRC_CVT_NO_TABLE;
}

uint32_t look_up(const TablePages& pages, uint32_t source) {
  const uint32_t offset = pages.index[(source >> 8) & 0xFF];
  if (offset == missing_page) return 0;
  // Offsets are in bytes (even in a wide block); elements are counted in units.
  const uint32_t start = pages.wide ? offset / 2 : offset;
  const uint32_t first = element(pages, start);
  const uint32_t last = element(pages, start + 1);
  const uint32_t low = source & 0xFF;
  if (low < first || low > last) return 0;
  return element(pages, start + 2 + (low - first));
}

}  // namespace tvu::convert
