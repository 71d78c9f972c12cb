#pragma once
#include <cstddef>
#include <cstdint>

#include "tablefiles/table_cache.h"

// Loaded sort tables (.ust files): the header, an index of pages by the high byte of a code
// point, and a data block of pages in the page form of collation_data.h.
namespace tvu::collate {

// The 128-byte file header; in a loaded table it is in machine order.
struct SortTableHeader {
  char magic[4];               // "STBL"
  uint16_t value_4;            // not interpreted
  uint16_t byte_order_mark;    // 0xFEFF, stored as the bytes FE FF
  uint32_t value_8;            // not interpreted
  uint32_t value_12;           // not interpreted
  unsigned char bytes_16[64];  // not interpreted
  uint32_t data_offset;        // must be 1152
  uint32_t end_offset;         // just past the data block
  uint8_t highest_page;        // index entries 0 to this one are used
  unsigned char bytes_89[7];   // not interpreted
  uint32_t value_96;           // not interpreted
  uint32_t value_100;          // not interpreted
  unsigned char bytes_104[24]; // not interpreted
};
static_assert(sizeof(SortTableHeader) == 128);
static_assert(offsetof(SortTableHeader, data_offset) == 80);
static_assert(offsetof(SortTableHeader, highest_page) == 88);
static_assert(offsetof(SortTableHeader, value_96) == 96);

constexpr uint32_t sort_header_bytes = 128;
constexpr uint32_t sort_index_entries = 256;
constexpr uint32_t sort_index_bytes = sort_index_entries * 4;
constexpr uint32_t sort_data_offset = sort_header_bytes + sort_index_bytes;  // 1152
constexpr uint32_t no_page = 0xFFFFFFFF;  // an index entry of a page the file does not have

// The payload of a sort-table cache entry. Each block is its own allocation, all words in
// machine order.
struct LoadedSortTable {
  SortTableHeader header;
  uint32_t* index;  // entry i: the word offset in `data` of the page of high byte i, or no_page
  uint32_t* data;   // (end offset - 1152) / 4 words of pages
};

// A loaded-table record with both blocks null; null when out of memory.
LoadedSortTable* new_loaded_sort_table();
// The sort-table cache's release routine: frees the blocks present, then the record.
void release_loaded_sort_table(void* payload);

// Loads the file of a new entry into its payload (from new_loaded_sort_table) and counts the
// entry's first reader. Beyond the header's checks, every page that an index entry up to the
// highest page names must lie inside the data block, with its low bytes in order
// (first <= last <= 255), or the file is refused with UNIRC_BAD_FILE_FORMAT: no later read
// can leave the block. The caller holds the sort-table cache lock. A failed load leaves no
// block allocated.
int32_t load_sort_table(tablefiles::CacheEntry* entry);

}  // namespace tvu::collate
