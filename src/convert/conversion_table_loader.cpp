// Loading a conversion table file into a conversion cache entry.
#include <cstring>
#include <initializer_list>

#include "convert/conversion_table.h"
#include "frame/byte_swap.h"
#include "frame/memory.h"
#include "tablefiles/table_file_reading.h"
#include "platform/files.h"

namespace tvu::convert {
namespace {

// Reads `size` bytes into a new block (tablefiles::read_table_block).
int32_t read_block(platform::File* file, uint32_t size, void** out) {
  return tablefiles::read_table_block(conversion_cache(), file, size, out);
}

// Every page that the index names must lie inside its block of `size` bytes: the first and
// the last low byte, then one element for each low byte between them. Wide blocks hold
// their pages at even offsets.
template <class Element>
bool pages_fit(const TablePages& pages, uint32_t size) {
  constexpr uint64_t width = sizeof(Element);
  for (uint32_t high = 0; high < index_entries; ++high) {
    const uint32_t offset = pages.index[high];
    if (offset == missing_page) continue;
    if (offset % width != 0 || offset + 2 * width > size) return false;
    if (offset + (2 + uint64_t{page_at<Element>(pages, high).span}) * width > size) return false;
  }
  return true;
}

bool pages_fit(const LoadedConversionTable& table, TableDirection direction, uint32_t size) {
  TablePages pages{};
  table_pages(&table, direction, pages);
  return pages.wide ? pages_fit<uint16_t>(pages, size) : pages_fit<uint8_t>(pages, size);
}

void release_blocks(LoadedConversionTable& table) {
  for (void** block : {reinterpret_cast<void**>(&table.to_unicode_index),
                       reinterpret_cast<void**>(&table.from_unicode_index),
                       &table.to_unicode_data, &table.from_unicode_data}) {
    frame::release(*block);
    *block = nullptr;
  }
}

// Steps after the header: the two indexes, then the two blocks, each swapped to machine
// order, then the check that every page lies in its block.
int32_t read_indexes_and_blocks(platform::File* file, LoadedConversionTable& table) {
  const ConversionTableHeader& header = table.header;
  int32_t result = read_block(file, index_bytes, reinterpret_cast<void**>(&table.to_unicode_index));
  if (result == UNIRC_OK)
    result = read_block(file, index_bytes, reinterpret_cast<void**>(&table.from_unicode_index));
  if (result != UNIRC_OK) return result;
  frame::swap32_array(table.to_unicode_index, index_entries);
  frame::swap32_array(table.from_unicode_index, index_entries);

  const uint32_t to_size = header.from_unicode_offset - header.to_unicode_offset;
  const uint32_t from_size = header.end_offset - header.from_unicode_offset;
  result = read_block(file, to_size, &table.to_unicode_data);
  if (result == UNIRC_OK) result = read_block(file, from_size, &table.from_unicode_data);
  if (result != UNIRC_OK) return result;
  if (header.to_unicode_width == 2)
    frame::swap16_array(table.to_unicode_data, static_cast<int32_t>(to_size / 2));
  if (header.from_unicode_width == 2)
    frame::swap16_array(table.from_unicode_data, static_cast<int32_t>(from_size / 2));

  if (!pages_fit(table, TableDirection::to_unicode, to_size) ||
      !pages_fit(table, TableDirection::from_unicode, from_size))
    return UNIRC_BAD_FILE_FORMAT;
  return UNIRC_OK;
}

// The header's checks: magic, byte-order mark, then (after the swap) the block offsets.
int32_t check_header(ConversionTableHeader& header) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
  if (std::memcmp(header.magic, "UTBL", 4) != 0 || bytes[6] != 0xFE || bytes[7] != 0xFF)
    return UNIRC_BAD_FILE_FORMAT;
  uniconv_ByteSwapHeader(&header);
  const uint32_t a = header.to_unicode_offset;
  const uint32_t b = header.from_unicode_offset;
  const uint32_t c = header.end_offset;
  if (a != data_offset || b <= a || c <= b) return UNIRC_BAD_FILE_FORMAT;
  return UNIRC_OK;
}

}  // namespace

int32_t load_conversion_table(tablefiles::CacheEntry* entry) {
  platform::File* file = nullptr;
  const int32_t opened = tablefiles::open_table_file(entry->path, &file);
  if (opened != UNIRC_OK) return opened;
  entry->open_mode = read_mode;

  auto& table = *static_cast<LoadedConversionTable*>(entry->payload);
  int32_t result = UNIRC_OK;
  if (platform::read_file(file, &table.header, header_bytes) != header_bytes)
    result = UNIRC_FILE_TOO_SHORT;
  if (result == UNIRC_OK) result = check_header(table.header);
  // A file shorter than its header promises is refused before any block is allocated: the
  // blocks are sized by the header, so the header is held against the opened file's size.
  if (result == UNIRC_OK && platform::file_size(file) < table.header.end_offset)
    result = UNIRC_FILE_TOO_SHORT;
  if (result == UNIRC_OK) result = read_indexes_and_blocks(file, table);
  if (result != UNIRC_OK) release_blocks(table);
  platform::close_file(file);
  if (result == UNIRC_OK) ++entry->reader_count;
  return result;
}

}  // namespace tvu::convert
