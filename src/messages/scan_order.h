#pragma once
// The order in which every search walks the key entries of an image: from the entry whose
// number is the header's first entry number, slot by slot and page by page, taking the
// entries in use and no more of them than the header's key count. Keys are kept in the slot
// they were stored in, so this order is the order of the slots, not of the texts.
#include <cstdint>

#include "messages/message_image.h"

namespace tvu::messages {

// A key entry and the page that holds it; both null when there is none.
struct EntryPlace {
  KeyPage* page;
  KeyEntry* entry;
};
constexpr EntryPlace no_entry{nullptr, nullptr};

// The entry's index in its page, from where it lies (the slot byte of a loaded file is not
// trusted to say it).
inline uint32_t slot_of(const KeyPage& page, const KeyEntry& entry) {
  return static_cast<uint32_t>(&entry - page.entries);
}
inline uint32_t entry_number(const KeyPage& page, const KeyEntry& entry) {
  return page.page_number * entries_per_page + slot_of(page, entry);
}

// A section number for searches that take keys of every section, 0 (no section) included.
constexpr uint32_t any_section = 0x10000;
constexpr bool in_section(const KeyEntry& entry, uint32_t section) {
  return section == any_section || entry.section == section;
}

// Calls visit(page, entry) for each entry in use in scan order until it returns true, and
// gives that entry; none when no page has the first entry's page number.
template <class Visit>
EntryPlace scan_until(const MessageImage& image, Visit visit) {
  const uint32_t first = image.header.first_entry;
  KeyPage* page = image.pages;
  while (page != nullptr && page->page_number != first / entries_per_page) page = page->next;
  uint32_t slot = first % entries_per_page;
  uint32_t remaining = image.header.key_count;
  for (; page != nullptr && remaining != 0; page = page->next, slot = 0) {
    for (; slot < entries_per_page && remaining != 0; ++slot) {
      KeyEntry& entry = page->entries[slot];
      if (entry.in_use == 0) continue;
      --remaining;
      if (visit(*page, entry)) return {page, &entry};
    }
  }
  return no_entry;
}

// The first entry in use in scan order that `wanted` accepts.
template <class Wanted>
EntryPlace scan_first(const MessageImage& image, Wanted wanted) {
  return scan_until(image, [&](KeyPage&, KeyEntry& entry) { return wanted(entry); });
}

// The last entry in use in scan order that `wanted` accepts.
template <class Wanted>
EntryPlace scan_last(const MessageImage& image, Wanted wanted) {
  EntryPlace last = no_entry;
  scan_until(image, [&](KeyPage& page, KeyEntry& entry) {
    if (wanted(entry)) last = {&page, &entry};
    return false;
  });
  return last;
}

// The first entry in use in this section after `from` (the following slots of its page, then
// the following pages); none when the entries run out.
EntryPlace next_in_use(EntryPlace from, uint32_t section);

}  // namespace tvu::messages
