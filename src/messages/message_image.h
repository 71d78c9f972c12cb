#pragma once
// The message file in memory: its header, key pages, section list and string pool, shared by
// every handle on the file and owned by the file's message-cache entry; and the message
// handle. On disk every number and every UTF-16 unit is stored most significant byte first;
// in the image they are in machine order.
#include <cstdint>

#include "tablefiles/table_cache.h"
#include "talvekuni.h"

namespace tvu::messages {

// The file: the 128-byte header, the key blocks, the section table, the string pool, with no
// gaps. The header's offsets count from the first byte after it.
constexpr uint32_t header_bytes = 128;
constexpr uint32_t entries_per_page = 64;
constexpr uint32_t key_entry_bytes = 12;
constexpr uint32_t key_block_bytes = entries_per_page * key_entry_bytes;  // 768

// Open modes of i18nuni_FileOpen.
enum OpenMode : int32_t {
  read_mode = I18NUNI_MODE_READ,
  update_mode = I18NUNI_MODE_UPDATE,
  create_mode = I18NUNI_MODE_CREATE,
  probe_mode = I18NUNI_MODE_PROBE,
};

// The header, field for field as in the file (offsets in the comments).
struct MessageHeader {
  char magic[4];                  // 0: "LOCF"
  uint16_t version;               // 4: 1
  uint16_t byte_order_mark;       // 6: U+FEFF, the bytes FE FF in the file
  uint32_t creation_time;         // 8: seconds since 1970
  uint32_t modification_time;     // 12: set at every write-back
  char notice[32];                // 16: fixed ASCII text and NUL
  char inner_name[16];            // 48: ASCII, NUL-padded
  char owner[16];                 // 64
  char owner_again[16];           // 80
  uint16_t key_count;             // 96: entries in use
  uint16_t block_count;           // 98: key blocks
  uint32_t section_table_offset;  // 100: always key_block_bytes * block_count
  uint32_t pool_offset;           // 104
  uint32_t pool_last_byte;        // 108: pool_offset when the pool is empty
  uint16_t list_separator;        // 112
  uint16_t escape;                // 114
  uint16_t store_type;            // 116
  uint16_t first_entry;           // 118: the entry number every scan starts at
  uint32_t module_id;             // 120
  uint32_t reserved;              // 124: neither swapped nor read
};
static_assert(sizeof(MessageHeader) == header_bytes);

// Bytes of the string pool in use, from the header's offsets.
constexpr uint32_t pool_bytes(const MessageHeader& header) {
  return header.pool_last_byte == header.pool_offset
             ? 0
             : header.pool_last_byte - header.pool_offset + 1;
}

// One key of a key block. Entry number = page number * 64 + slot.
struct KeyEntry {
  uint32_t key_offset;    // byte offset of the key's first unit in the pool
  uint16_t key_length;    // units, without the NUL
  uint16_t value_length;  // units, without the NUL; the value follows the key's NUL
  uint16_t section;       // 0: no section
  uint8_t slot;           // the entry's index in its page, 0..63
  uint8_t in_use;         // 1: holds a key; a freed entry keeps its other fields
};
static_assert(sizeof(KeyEntry) == key_entry_bytes);

// The fields of an entry of a freshly made block.
constexpr uint32_t fresh_key_offset = 0xF1F2F3F4;
constexpr uint16_t fresh_length = 0xFFFF;

// One key block in memory; the pages form a list in block order.
struct KeyPage {
  KeyPage* next;
  uint32_t page_number;  // 0 for the first page
  KeyEntry entries[entries_per_page];
};

// One section; the list runs in ascending name order (unistrcmp). The name (name_length
// units and a NUL) is stored in the same block, right after the node.
struct Section {
  Section* next;
  Section* previous;
  uint16_t number;       // 1 and up
  uint16_t name_length;  // units, without the NUL
  uint16_t* name;
};

// Bytes a section takes in the file's section table: number, length, name and NUL.
constexpr uint32_t section_record_bytes(uint32_t name_length) { return 6 + 2 * name_length; }

// Units kept of the outer and inner names (15 and a NUL).
constexpr uint32_t image_name_units = 16;

struct KeyIndex;

struct MessageImage {
  MessageHeader header;                   // machine order
  KeyPage* pages;                         // null: no key block
  Section* sections;                      // null: no section
  uint16_t* pool;                         // null until something is stored or loaded
  uint32_t pool_free;                     // bytes allocated at the end and not yet used
  uint32_t pool_allocated;                // bytes of the pool buffer; minus pool_free it
                                          // equals pool_bytes(header)
  uint16_t inner_name[image_name_units];  // from the first handle request
  uint16_t outer_name[image_name_units];
  uint32_t section_table_size;            // sum of section_record_bytes over the list
  uint16_t highest_section;               // highest section number given so far
  KeyIndex* key_index;                    // search index over the key pages (key_index.h)
  uint32_t searches_walked;               // searches made by the walk while it had none
};

// The key and the value of an entry, NUL-terminated in the pool (a loaded file is refused
// unless every entry in use lies inside the pool with both NULs).
inline const uint16_t* key_text(const MessageImage& image, const KeyEntry& entry) {
  return image.pool + entry.key_offset / 2;
}
inline const uint16_t* value_text(const MessageImage& image, const KeyEntry& entry) {
  return key_text(image, entry) + entry.key_length + 1;
}

// The image a message-cache entry holds.
inline MessageImage* image_of(const tablefiles::CacheEntry* entry) {
  return static_cast<MessageImage*>(entry->payload);
}

// A key page with this number and 64 fresh entries; null when memory runs out.
KeyPage* new_key_page(uint32_t page_number);
// A section node with this number and a copy of the name; null when memory runs out.
Section* new_section(uint16_t number, const uint16_t* name, uint16_t name_length);
// Puts a section into the list before the first one whose name is not smaller.
void insert_section(MessageImage& image, Section* section);
// Unlinks a section from the list (it is not freed).
void unlink_section(MessageImage& image, Section* section);
// Frees the key pages, the sections and the pool, and sets the pool sizes, the section table
// size and the highest section number to 0. The header and the names stay.
void release_image_contents(MessageImage& image);
// The message cache's release routine: the contents, then the image.
void release_image(void* image);

}  // namespace tvu::messages

// A message handle: which cached file it reads, where its iteration stands, whether it is
// open. Made closed, with an empty cursor, by i18nuni_HandleGet.
struct i18nuni_Handle {
  tvu::tablefiles::CacheEntry* entry;
  tvu::messages::KeyEntry* cursor_entry;  // the key the iteration stands on, or null
  tvu::messages::KeyPage* cursor_page;    // the page holding it
  int32_t open;                           // 1 between a successful open and the close
};

namespace tvu::messages {

// The cursor never outlives an open: cleared whenever the handle is opened or closed, so that
// it never points into pages a later load has released.
inline void clear_cursor(i18nuni_Handle& handle) {
  handle.cursor_entry = nullptr;
  handle.cursor_page = nullptr;
}

// The checks every function on an open handle starts with: UNIRC_BAD_HANDLE for a null
// handle, one without entry or an entry without image; UNIRC_NOT_OPEN for a closed handle.
// On success *image is the handle's image.
int32_t open_image(const i18nuni_Handle* handle, MessageImage** image);
// Whether the latest open of the handle's file allows changes (not read mode).
inline bool allows_changes(const i18nuni_Handle& handle) {
  return handle.entry->open_mode != read_mode;
}
// Records a change of the image, so that the close writes the file back.
inline void mark_modified(i18nuni_Handle& handle) { handle.entry->modified = 1; }

}  // namespace tvu::messages
