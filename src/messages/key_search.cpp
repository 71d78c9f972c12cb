// Key and section searches.
#include "messages/key_search.h"

#include "messages/key_index.h"
#include "messages/scan_order.h"

namespace tvu::messages {

EntryPlace find_key(MessageImage& image, SoughtText key, uint32_t section) {
  // Without an index, this call itself counts the search towards building one, which is why the
  // image is not const here.
  if (const KeyIndex* index = key_index(image); index != nullptr)
    return indexed_key(*index, image, key, section);
  return find_key_by_walk(image, key, section);
}

// Leaves the image's search count alone, so calling it brings the building of the index no nearer.
EntryPlace find_key_by_walk(const MessageImage& image, SoughtText key, uint32_t section) {
  return scan_first(image, [&](const KeyEntry& entry) {
           return in_section(entry, section) && key_equals(image, entry, key);
         });
}

Section* find_section(const MessageImage& image, const uint16_t* name) {
  Section* section = image.sections;
  while (section != nullptr && unistrcmp(section->name, name) != 0) section = section->next;
  return section;
}

}  // namespace tvu::messages
