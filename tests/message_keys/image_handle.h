#pragma once
// An open message handle on an image in memory, without a file: for the key index, scan
// order, lookups, iteration and edits, which work on the image alone.
#include <string>
#include <vector>

#include "messages/key_index.h"
#include "messages/message_image.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

struct ImageHandle {
  tvu::messages::MessageImage image{};
  tvu::tablefiles::CacheEntry entry{};
  i18nuni_Handle handle{};

  explicit ImageHandle(int32_t open_mode = tvu::messages::update_mode) {
    entry.payload = &image;
    entry.open_mode = open_mode;
    handle.entry = &entry;
    handle.open = 1;
  }
  ~ImageHandle() { tvu::messages::release_image_contents(image); }
  ImageHandle(const ImageHandle&) = delete;
  ImageHandle& operator=(const ImageHandle&) = delete;

  // As a file from elsewhere may say; the library itself never changes it. The key index,
  // which follows from it, is built again.
  void set_first_entry(uint16_t number) {
    image.header.first_entry = number;
    tvu::messages::release_key_index(image);
  }
  const tvu::messages::MessageHeader& header() const { return image.header; }

  // The used part of the pool as units.
  std::vector<unichar> pool() const {
    const uint32_t units = tvu::messages::pool_bytes(image.header) / 2;
    return std::vector<unichar>(image.pool, image.pool + units);
  }
  // The entry of this number (page number * 64 + slot), or null.
  const tvu::messages::KeyEntry* entry_at(uint32_t number) const {
    for (auto* page = image.pages; page != nullptr; page = page->next)
      if (page->page_number == number / tvu::messages::entries_per_page)
        return &page->entries[number % tvu::messages::entries_per_page];
    return nullptr;
  }
  uint32_t pages() const {
    uint32_t count = 0;
    for (auto* page = image.pages; page != nullptr; page = page->next) ++count;
    return count;
  }
};

// The value of a key (every section), or the result code as text.
inline std::string value_of(ImageHandle& h, const std::u16string& key) {
  unichar buffer[64];
  const int32_t result = i18nuni_LookupByKey(&h.handle, units(key), buffer, 64);
  return result == UNIRC_OK ? narrow(buffer) : std::to_string(result);
}
inline std::string value_in(ImageHandle& h, const std::u16string& section,
                            const std::u16string& key) {
  unichar buffer[64];
  const int32_t result =
      i18nuni_LookupBySection(&h.handle, units(section), units(key), buffer, 64);
  return result == UNIRC_OK ? narrow(buffer) : std::to_string(result);
}
