// The step of the iteration: on from the cursor's entry.
#include "messages/scan_order.h"

namespace tvu::messages {

EntryPlace next_in_use(EntryPlace from, uint32_t section) {
  uint32_t slot = slot_of(*from.page, *from.entry) + 1;
  for (KeyPage* page = from.page; page != nullptr; page = page->next, slot = 0) {
    for (; slot < entries_per_page; ++slot) {
      KeyEntry& entry = page->entries[slot];
      if (entry.in_use != 0 && in_section(entry, section)) return {page, &entry};
    }
  }
  return no_entry;
}

}  // namespace tvu::messages
