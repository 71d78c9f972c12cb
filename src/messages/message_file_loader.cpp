// Loading a message file. Everything a later lookup follows (a key's offset and lengths, a
// section record, a slot) is checked against its block here, so that no lookup, iteration or
// edit ever reads outside the image.
#include <cstring>

#include "frame/memory.h"
#include "messages/file_order.h"
#include "messages/message_file_io.h"
#include "platform/files.h"

namespace tvu::messages {
namespace {

// Section numbers met so far, one bit each.
struct SectionNumbers {
  uint64_t bits[65536 / 64];
  bool has(uint16_t n) const { return (bits[n / 64] >> (n % 64) & 1) != 0; }
  void add(uint16_t n) { bits[n / 64] |= uint64_t{1} << (n % 64); }
};

// The sizes the header gives, once they are known to fit together.
struct Layout {
  uint32_t section_table_bytes;
  uint32_t pool_bytes;
};

// The header's promises against each other and against the file's size: blocks, section table
// and pool back to back, whole 16-bit units, and the file neither shorter (cut off) nor longer
// than they make it.
int32_t check_layout(const MessageHeader& header, uint64_t file_bytes, Layout& layout) {
  // A pool from offset 0 to the last 32-bit offset would have 2^32 bytes, a size no field
  // holds.
  if (header.section_table_offset != uint64_t{key_block_bytes} * header.block_count ||
      header.pool_offset < header.section_table_offset ||
      header.pool_last_byte < header.pool_offset ||
      header.pool_last_byte - header.pool_offset == UINT32_MAX)
    return UNIRC_BAD_FILE_FORMAT;
  layout.section_table_bytes = header.pool_offset - header.section_table_offset;
  layout.pool_bytes = pool_bytes(header);
  if (layout.section_table_bytes % 2 != 0 || layout.pool_bytes % 2 != 0)
    return UNIRC_BAD_FILE_FORMAT;
  const uint64_t promised = uint64_t{header_bytes} + header.pool_offset + layout.pool_bytes;
  if (file_bytes < promised) return UNIRC_FILE_TOO_SHORT;
  if (file_bytes > promised) return UNIRC_BAD_FILE_FORMAT;
  return UNIRC_OK;
}

// Reads the key blocks into pages; each entry must sit in its own slot and be in use or free.
int32_t read_pages(platform::File* file, MessageImage& image) {
  KeyPage** link = &image.pages;
  for (uint32_t number = 0; number < image.header.block_count; ++number) {
    KeyPage* page = new_key_page(number);
    if (page == nullptr) return UNIRC_NO_MEMORY;
    *link = page;
    link = &page->next;
    if (platform::read_file(file, page->entries, key_block_bytes) != key_block_bytes)
      return UNIRC_FILE_TOO_SHORT;
    swap_entries(page->entries, entries_per_page);
    for (uint32_t slot = 0; slot < entries_per_page; ++slot) {
      const KeyEntry& entry = page->entries[slot];
      if (entry.slot != slot || entry.in_use > 1) return UNIRC_BAD_FILE_FORMAT;
    }
  }
  return UNIRC_OK;
}

// Takes the section records of the table, which must fill it exactly: number (not 0, none
// twice), length, the name and its NUL. Records come in name order, so each usually goes at
// the end of the list; the general insertion keeps the list's order whatever the file holds.
int32_t take_sections(const uint16_t* units, uint32_t count, MessageImage& image,
                      SectionNumbers& numbers) {
  Section* last = nullptr;
  uint32_t at = 0;
  while (at < count) {
    if (count - at < 3) return UNIRC_BAD_FILE_FORMAT;
    const uint16_t number = units[at];
    const uint16_t length = units[at + 1];
    const uint16_t* name = units + at + 2;
    if (number == 0 || numbers.has(number) || length > count - at - 3 || name[length] != 0)
      return UNIRC_BAD_FILE_FORMAT;
    Section* section = new_section(number, name, length);
    if (section == nullptr) return UNIRC_NO_MEMORY;
    numbers.add(number);
    if (number > image.highest_section) image.highest_section = number;
    if (last != nullptr && unistrcmp(last->name, section->name) < 0) {
      section->previous = last;
      last->next = section;
    } else {
      insert_section(image, section);
    }
    if (section->next == nullptr) last = section;
    at += 3 + length;
  }
  return UNIRC_OK;
}

int32_t read_sections(platform::File* file, uint32_t bytes, MessageImage& image,
                      SectionNumbers& numbers) {
  image.section_table_size = bytes;
  if (bytes == 0) return UNIRC_OK;
  uint16_t* table = frame::allocate_array<uint16_t>(bytes / 2);
  if (table == nullptr) return UNIRC_NO_MEMORY;
  int32_t result = UNIRC_FILE_TOO_SHORT;
  if (platform::read_file(file, table, bytes) == bytes) {
    swap_units(table, bytes / 2);
    result = take_sections(table, bytes / 2, image, numbers);
  }
  frame::release(table);
  return result;
}

int32_t read_pool(platform::File* file, uint32_t bytes, MessageImage& image) {
  if (bytes == 0) return UNIRC_OK;
  image.pool = frame::allocate_array<uint16_t>(bytes / 2);
  if (image.pool == nullptr) return UNIRC_NO_MEMORY;
  image.pool_allocated = bytes;
  if (platform::read_file(file, image.pool, bytes) != bytes) return UNIRC_FILE_TOO_SHORT;
  swap_units(image.pool, bytes / 2);
  return UNIRC_OK;
}

// Every key in use lies in the pool, key and value each ending in their NUL, and belongs to
// no section or to one of the table; the header's key count is the number in use.
int32_t check_keys(const MessageImage& image, const SectionNumbers& numbers) {
  const uint64_t pool = image.pool_allocated;
  uint32_t in_use = 0;
  for (const KeyPage* page = image.pages; page != nullptr; page = page->next) {
    for (const KeyEntry& entry : page->entries) {
      if (entry.in_use == 0) continue;
      ++in_use;
      const uint64_t end =
          uint64_t{entry.key_offset} + 2 * (uint64_t{entry.key_length} + entry.value_length + 2);
      if (entry.key_offset % 2 != 0 || end > pool) return UNIRC_BAD_FILE_FORMAT;
      if (key_text(image, entry)[entry.key_length] != 0 ||
          value_text(image, entry)[entry.value_length] != 0)
        return UNIRC_BAD_FILE_FORMAT;
      if (entry.section != 0 && !numbers.has(entry.section)) return UNIRC_BAD_FILE_FORMAT;
    }
  }
  return in_use == image.header.key_count ? UNIRC_OK : UNIRC_BAD_FILE_FORMAT;
}

int32_t read_image(platform::File* file, MessageImage& image) {
  MessageHeader& header = image.header;
  if (platform::read_file(file, &header, header_bytes) != header_bytes)
    return UNIRC_FILE_TOO_SHORT;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
  if (std::memcmp(header.magic, "LOCF", 4) != 0 || bytes[6] != 0xFE || bytes[7] != 0xFF)
    return UNIRC_BAD_FILE_FORMAT;
  swap_header(header);
  // Held against the opened file's size before anything is allocated by the header's counts.
  Layout layout{};
  int32_t result = check_layout(header, platform::file_size(file), layout);
  if (result != UNIRC_OK) return result;
  result = read_pages(file, image);
  if (result != UNIRC_OK) return result;
  SectionNumbers numbers{};
  result = read_sections(file, layout.section_table_bytes, image, numbers);
  if (result == UNIRC_OK) result = read_pool(file, layout.pool_bytes, image);
  if (result == UNIRC_OK) result = check_keys(image, numbers);
  return result;
}

}  // namespace

int32_t load_message_file(const char* name, MessageImage& image) {
  platform::File* file = platform::open_file(name);
  if (file == nullptr) return UNIRC_CANNOT_READ_FILE;
  MessageImage loaded{};
  const int32_t result = read_image(file, loaded);
  platform::close_file(file);
  if (result != UNIRC_OK) {
    release_image_contents(loaded);
    return result;
  }
  release_image_contents(image);
  image.header = loaded.header;
  image.pages = loaded.pages;
  image.sections = loaded.sections;
  image.pool = loaded.pool;
  image.pool_free = 0;
  image.pool_allocated = loaded.pool_allocated;
  image.section_table_size = loaded.section_table_size;
  image.highest_section = loaded.highest_section;
  return UNIRC_OK;
}

}  // namespace tvu::messages
