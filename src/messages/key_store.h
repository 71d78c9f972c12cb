#pragma once
// Storing a key in an image and freeing its entry: the step every add and update ends with.
//
// A store takes the first entry not in use (a new key page when every entry is taken) and
// appends the key and the value, each with its NUL, to the string pool, which only grows.
// Everything that can fail (the limits, the pool growing, the new page) is done by
// reserve_key_room before anything changes, so that a failed add or update leaves the
// image as it was; store_key then cannot fail.
#include <cstdint>

#include "messages/message_image.h"
#include "messages/scan_order.h"

namespace tvu::messages {

// Where the next key will go: an entry of a page of the image, or slot 0 of a new page
// that the store appends.
struct KeyRoom {
  KeyPage* page;
  KeyEntry* entry;
  KeyPage* new_page;  // null when the entry is in a page of the image
};

// Makes room for a key and a value of these lengths. `replaced` is the entry an update
// frees before it stores (it counts as free), or none. UNIRC_BAD_KEY for a key longer than
// 512 units, UNIRC_BAD_VALUE for a value longer than 8192, UNIRC_NO_ROOM when the image
// holds 65535 keys already, the pool or a page cannot be allocated, the file would pass
// 4 GB, or no page holds the header's first entry number; nothing has changed then. A room
// granted is taken by the store that follows at once (the page it may hold is the store's).
int32_t reserve_key_room(MessageImage& image, uint32_t key_length, uint32_t value_length,
                         EntryPlace replaced, KeyRoom& room);

// Stores the key and value in the room, in this section (0: none).
void store_key(i18nuni_Handle& handle, MessageImage& image, const KeyRoom& room,
               const uint16_t* key, uint32_t key_length, const uint16_t* value,
               uint32_t value_length, uint16_t section);

// Frees an entry in use: its texts stay in the pool.
void release_key(i18nuni_Handle& handle, MessageImage& image, EntryPlace key);

// Whether the file stays within 4 GB when `more` bytes join it (its offsets are 32-bit).
bool room_in_file(const MessageImage& image, uint32_t more);

}  // namespace tvu::messages
