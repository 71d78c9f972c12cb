// Storing keys: room first, then the change.
#include "messages/key_store.h"

#include "frame/memory.h"
#include "messages/key_index.h"
#include "messages/key_texts.h"

namespace tvu::messages {

namespace {

// The pool grows by at least this much, so that storing many short keys moves it rarely.
constexpr uint32_t smallest_pool_growth = 1024;

// Bytes a key and its value take in the pool, each with its NUL.
constexpr uint32_t pool_need(uint32_t key_length, uint32_t value_length) {
  // A key of 3 units and a value of 5 take 2 * 8 + 4 = 20 bytes: 8 for the key with its NUL, 12
  // for the value with its own.
  return 2 * (key_length + value_length) + 4;
}

// Makes at least `need` free bytes at the end of the pool; false without memory.
bool grow_pool(MessageImage& image, uint32_t need) {
  if (need <= image.pool_free) return true;
  // Grows by the whole need, not by what is lacking: 20 bytes wanted with 6 free add 1024. The
  // block may move, so pointers into the old pool do not outlive this call.
  const uint32_t growth = need > smallest_pool_growth ? need : smallest_pool_growth;
  if (image.pool_allocated > UINT32_MAX - growth) return false;
  const uint32_t bytes = image.pool_allocated + growth;
  void* grown = image.pool == nullptr ? frame::allocate(bytes)
                                      : frame::reallocate(image.pool, bytes);
  if (grown == nullptr) return false;
  image.pool = static_cast<uint16_t*>(grown);
  image.pool_free += growth;
  image.pool_allocated = bytes;
  return true;
}

bool holds_page(const MessageImage& image, uint32_t page_number) {
  for (const KeyPage* page = image.pages; page != nullptr; page = page->next)
    if (page->page_number == page_number) return true;
  return false;
}

}  // namespace

bool room_in_file(const MessageImage& image, uint32_t more) {
  const MessageHeader& header = image.header;
  // Summed in 64 bits, so that a size past the 32-bit offsets is seen instead of wrapping round.
  const uint64_t used = pool_bytes(header);
  // The pool starts at its offset now, and after the section table once written back.
  const uint64_t now = uint64_t{header.pool_offset} + used + more;
  const uint64_t written =
      uint64_t{header.section_table_offset} + image.section_table_size + used + more;
  return now <= UINT32_MAX && written <= UINT32_MAX;
}

// Whatever can be refused is refused here, before an entry, the page list or the header changes; a
// failure after the pool has grown leaves only more free bytes in it.
int32_t reserve_key_room(MessageImage& image, uint32_t key_length, uint32_t value_length,
                         EntryPlace replaced, KeyRoom& room) {
  if (key_length > longest_key) return UNIRC_BAD_KEY;
  if (value_length > longest_value) return UNIRC_BAD_VALUE;
  const uint32_t keys_after = image.header.key_count + (replaced.entry == nullptr ? 1u : 0u);
  if (keys_after > most_keys) return UNIRC_NO_ROOM;

  // The first entry not in use, from slot 0 of the first page on; entries known to be in
  // use are passed over.
  uint32_t start = free_entries_from(image);
  // The replaced entry is still in use, so the search must step back to it: with a start of 10 and
  // entry 3 replaced, it begins at 3 and takes that entry.
  if (replaced.entry != nullptr && entry_number(*replaced.page, *replaced.entry) < start)
    start = entry_number(*replaced.page, *replaced.entry);
  room = KeyRoom{nullptr, nullptr, nullptr};
  uint32_t pages = 0;
  for (KeyPage* page = image.pages; page != nullptr && room.entry == nullptr;
       page = page->next, ++pages) {
    const uint32_t page_start = pages * entries_per_page;
    if (page_start + entries_per_page <= start) continue;
    for (uint32_t slot = start > page_start ? start - page_start : 0; slot < entries_per_page;
         ++slot) {
      KeyEntry& entry = page->entries[slot];
      if (entry.in_use == 0 || &entry == replaced.entry) {
        room = KeyRoom{page, &entry, nullptr};
        break;
      }
    }
  }
  // Only when the loop ran through the whole list is `pages` the page count, and so the new page's
  // number.
  const bool needs_page = room.entry == nullptr;
  const uint32_t need = pool_need(key_length, value_length);
  if (!room_in_file(image, need + (needs_page ? key_block_bytes : 0))) return UNIRC_NO_ROOM;
  // The page holding the first entry number must exist already or be the very page about to be
  // added.
  const uint32_t first_page = image.header.first_entry / entries_per_page;
  if (!holds_page(image, first_page) && !(needs_page && first_page == pages))
    return UNIRC_NO_ROOM;

  if (!grow_pool(image, need)) return UNIRC_NO_ROOM;
  if (needs_page) {
    room.new_page = new_key_page(pages);
    if (room.new_page == nullptr) return UNIRC_NO_ROOM;
    room.page = room.new_page;
    room.entry = &room.new_page->entries[0];
  }
  return UNIRC_OK;
}

// Needs room reserved for these same lengths, and a replaced key released in between, or the key
// count would be one too high.
void store_key(i18nuni_Handle& handle, MessageImage& image, const KeyRoom& room,
               const uint16_t* key, uint32_t key_length, const uint16_t* value,
               uint32_t value_length, uint16_t section) {
  MessageHeader& header = image.header;
  if (room.new_page != nullptr) {
    KeyPage** tail = &image.pages;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = room.new_page;
    ++header.block_count;
    // The new block lies before the section table and the pool, so both offsets and the pool's end
    // move up by its size.
    header.section_table_offset += key_block_bytes;
    header.pool_offset += key_block_bytes;
    header.pool_last_byte += key_block_bytes;
  }
  const uint32_t used = pool_bytes(header);
  const uint32_t need = pool_need(key_length, value_length);
  KeyEntry& entry = *room.entry;
  // The offset is in bytes, while the pool is addressed in 16-bit units, hence the halving below.
  entry.key_offset = used;
  entry.key_length = static_cast<uint16_t>(key_length);
  entry.value_length = static_cast<uint16_t>(value_length);
  entry.section = section;
  entry.in_use = 1;
  uint16_t* at = image.pool + used / 2;
  for (uint32_t i = 0; i < key_length; ++i) *at++ = key[i];
  *at++ = 0;
  for (uint32_t i = 0; i < value_length; ++i) *at++ = value[i];
  *at = 0;
  // The last byte is inclusive: in an empty pool at offset 1000, 20 bytes end at 1019.
  header.pool_last_byte = used == 0 ? header.pool_offset + need - 1 : header.pool_last_byte + need;
  image.pool_free -= need;
  ++header.key_count;
  mark_modified(handle);
  // Comes last because the index hashes the key text through the entry's fields, which must be
  // written by then.
  index_stored_key(image, {room.page, &entry});
}

// The texts stay in the pool and their bytes are not counted as free again, so each update takes
// new pool space.
void release_key(i18nuni_Handle& handle, MessageImage& image, EntryPlace key) {
  unindex_key(image, key);
  key.entry->in_use = 0;
  --image.header.key_count;
  mark_modified(handle);
}

}  // namespace tvu::messages
