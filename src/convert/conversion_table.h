#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tablefiles/table_cache.h"

// Loaded conversion tables (.uct files): the header, and per direction a page index by the
// high byte of the source code and a block of pages.
namespace tvu::convert {

// The 128-byte file header; in a loaded table it is in machine order.
struct ConversionTableHeader {
  char magic[4];                 // "UTBL"
  uint16_t format_version;       // not interpreted by the loader
  uint16_t byte_order_mark;      // 0xFEFF
  uint32_t value_8;              // not interpreted
  uint32_t value_12;             // not interpreted
  unsigned char bytes_16[64];    // not interpreted
  uint32_t to_unicode_offset;    // must be 2176
  uint32_t from_unicode_offset;  // end of the to-Unicode block
  uint32_t end_offset;           // end of the from-Unicode block
  uint16_t to_unicode_width;     // 2: 16-bit elements; anything else: bytes
  uint16_t from_unicode_width;
  int32_t encoding_type;
  uint32_t value_100;            // not interpreted
  uint32_t expansion_factor;
  uint8_t substitution[2];       // single-byte substitution; both: double-byte substitution
  uint16_t value_110;            // not interpreted
  unsigned char bytes_112[16];   // not interpreted
};
static_assert(sizeof(ConversionTableHeader) == 128);
static_assert(offsetof(ConversionTableHeader, to_unicode_offset) == 80);
static_assert(offsetof(ConversionTableHeader, encoding_type) == 96);
static_assert(offsetof(ConversionTableHeader, substitution) == 108);

constexpr uint32_t header_bytes = 128;
constexpr uint32_t index_entries = 256;
constexpr uint32_t index_bytes = index_entries * 4;
constexpr uint32_t data_offset = header_bytes + 2 * index_bytes;  // 2176
constexpr uint32_t missing_page = 0xFFFFFFFF;
constexpr int32_t read_mode = 0;

// The payload of a conversion cache entry. Each block is its own allocation.
struct LoadedConversionTable {
  ConversionTableHeader header;
  uint32_t* to_unicode_index;
  uint32_t* from_unicode_index;
  void* to_unicode_data;
  void* from_unicode_data;
};

enum class TableDirection { to_unicode, from_unicode };

// One direction's index and pages, as a converter reads them.
struct TablePages {
  const uint32_t* index;
  const unsigned char* data;
  bool wide;  // 16-bit elements (width 2) or bytes
};

// A loaded-table record with its four blocks null; null when out of memory.
LoadedConversionTable* new_loaded_table();
// The conversion cache's release routine: frees the blocks present, then the record.
void release_loaded_table(void* payload);

// The pages of a direction; UNIRC_CVT_NO_TABLE when the index or the block is missing.
int32_t table_pages(const LoadedConversionTable* table, TableDirection direction,
                    TablePages& pages);

// One page of a direction's block, of Element targets (the block's width): the targets of
// the low bytes first..first + span - 1; a missing page has a span of 0. Loading checked that
// every page lies inside its block.
template <class Element>
struct TablePage {
  const unsigned char* targets;
  uint32_t first;
  uint32_t span;

  // The target of a low byte; 0 = unmapped.
  uint32_t target(uint32_t low) const {
    const uint32_t k = low - first;  // wraps for low < first
    if (k >= span) return 0;
    Element value;
    std::memcpy(&value, targets + sizeof(Element) * k, sizeof value);
    return value;
  }
};

// The page of the codes with this high byte.
template <class Element>
TablePage<Element> page_at(const TablePages& pages, uint32_t high) {
  const uint32_t offset = pages.index[high];
  if (offset == missing_page) return {nullptr, 0, 0};
  Element bounds[2];
  std::memcpy(bounds, pages.data + offset, sizeof bounds);
  const uint32_t first = bounds[0];
  const uint32_t last = bounds[1];
  return {pages.data + offset + sizeof bounds, first, last >= first ? last - first + 1 : 0};
}

// Loads the file of a new entry into its payload (a LoadedConversionTable from
// new_loaded_table) and counts the entry's first reader. The caller holds the
// conversion-cache lock. A failed load leaves no block allocated.
int32_t load_conversion_table(tablefiles::CacheEntry* entry);

// The conversion cache (guarded by the conversion-cache semaphore).
tablefiles::TableCache& conversion_cache();

}  // namespace tvu::convert
