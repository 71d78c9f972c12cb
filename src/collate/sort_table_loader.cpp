// Loading a sort table file into a sort-table cache entry.
#include <cstring>

#include "collate/sort_table.h"
#include "collate/sort_table_cache.h"
#include "frame/byte_swap.h"
#include "frame/memory.h"
#include "platform/files.h"
#include "tablefiles/table_file_reading.h"

namespace tvu::collate {
namespace {

// Every page that the index names lies inside the data block of `words` words: its first
// and last low byte in order, then one weight for each low byte between them.
bool pages_fit(const LoadedSortTable& table, uint32_t words) {
  for (uint32_t high = 0; high <= table.header.highest_page; ++high) {
    const uint64_t offset = table.index[high];
    if (offset == no_page) continue;
    if (offset + 2 > words) return false;
    const uint32_t first = table.data[offset];
    const uint32_t last = table.data[offset + 1];
    if (first > last || last > 0xFF) return false;
    if (offset + 2 + (last - first + 1) > words) return false;
  }
  return true;
}

// The header's checks: magic, byte-order mark, then (after the swap) the block offsets.
int32_t check_header(SortTableHeader& header) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
  if (std::memcmp(header.magic, "STBL", 4) != 0 || bytes[6] != 0xFE || bytes[7] != 0xFF)
    return UNIRC_BAD_FILE_FORMAT;
  unisort_ByteSwapHeader(&header);
  if (header.data_offset != sort_data_offset || header.end_offset <= header.data_offset)
    return UNIRC_BAD_FILE_FORMAT;
  return UNIRC_OK;
}

// The index block, then the data block, each swapped to machine order, then the check that
// every page lies in the data block.
int32_t read_blocks(platform::File* file, LoadedSortTable& table) {
  tablefiles::TableCache& cache = sort_table_cache();
  const uint32_t data_bytes = table.header.end_offset - sort_data_offset;
  int32_t result = tablefiles::read_table_block(cache, file, sort_index_bytes,
                                                reinterpret_cast<void**>(&table.index));
  if (result == UNIRC_OK)
    result = tablefiles::read_table_block(cache, file, data_bytes,
                                          reinterpret_cast<void**>(&table.data));
  if (result != UNIRC_OK) return result;
  const uint32_t words = data_bytes / 4;
  frame::swap32_array(table.index, sort_index_entries);
  frame::swap32_array(table.data, static_cast<int32_t>(words));
  return pages_fit(table, words) ? UNIRC_OK : UNIRC_BAD_FILE_FORMAT;
}

void release_blocks(LoadedSortTable& table) {
  frame::release(table.index);
  frame::release(table.data);
  table.index = nullptr;
  table.data = nullptr;
}

}  // namespace

int32_t load_sort_table(tablefiles::CacheEntry* entry) {
  platform::File* file = nullptr;
  const int32_t opened = tablefiles::open_table_file(entry->path, &file);
  if (opened != UNIRC_OK) return opened;

  auto& table = *static_cast<LoadedSortTable*>(entry->payload);
  int32_t result = UNIRC_OK;
  if (platform::read_file(file, &table.header, sort_header_bytes) != sort_header_bytes)
    result = UNIRC_FILE_TOO_SHORT;
  if (result == UNIRC_OK) result = check_header(table.header);
  // The data block is sized by the header, so the header is held against the opened file's
  // size before any block is allocated.
  if (result == UNIRC_OK && platform::file_size(file) < table.header.end_offset)
    result = UNIRC_FILE_TOO_SHORT;
  if (result == UNIRC_OK) result = read_blocks(file, table);
  if (result != UNIRC_OK) release_blocks(table);
  platform::close_file(file);
  if (result == UNIRC_OK) ++entry->reader_count;
  return result;
}

}  // namespace tvu::collate
