// Making and freeing the parts of a message image.
#include "messages/message_image.h"

#include "frame/memory.h"
#include "messages/key_index.h"

namespace tvu::messages {

KeyPage* new_key_page(uint32_t page_number) {
  auto* page = static_cast<KeyPage*>(frame::allocate(sizeof(KeyPage)));
  if (page == nullptr) return nullptr;
  page->next = nullptr;
  page->page_number = page_number;
  // Fresh entries have in_use 0, so scans pass over them whatever their offset and lengths hold;
  // each slot byte is set to its index, 0 to 63.
  for (uint32_t slot = 0; slot < entries_per_page; ++slot)
    page->entries[slot] = KeyEntry{fresh_key_offset, fresh_length, fresh_length, 0,
                                   static_cast<uint8_t>(slot), 0};
  return page;
}

Section* new_section(uint16_t number, const uint16_t* name, uint16_t name_length) {
  // Node and name share one block, so a single release frees both; a 3-unit name adds 2 * (3 + 1)
  // = 8 bytes for its units and the NUL.
  const uint32_t bytes = sizeof(Section) + 2 * (uint32_t{name_length} + 1);
  auto* section = static_cast<Section*>(frame::allocate(bytes));
  if (section == nullptr) return nullptr;
  section->next = nullptr;
  section->previous = nullptr;
  section->number = number;
  section->name_length = name_length;
  section->name = reinterpret_cast<uint16_t*>(section + 1);
  for (uint32_t i = 0; i < name_length; ++i) section->name[i] = name[i];
  section->name[name_length] = 0;
  return section;
}

void insert_section(MessageImage& image, Section* section) {
  Section* before = nullptr;  // the node the new one follows
  Section* after = image.sections;
  // With a and c in the list, b ends with before = a and after = c; when the first name is already
  // not smaller, before stays null and the new node becomes the head.
  while (after != nullptr && unistrcmp(after->name, section->name) < 0) {
    before = after;
    after = after->next;
  }
  section->previous = before;
  section->next = after;
  if (after != nullptr) after->previous = section;
  if (before != nullptr) before->next = section;
  else image.sections = section;
}

// The section must be in this list: a null previous is read as the head, so unlinking a node twice
// would set image.sections to null and lose the rest.
void unlink_section(MessageImage& image, Section* section) {
  if (section->previous != nullptr) section->previous->next = section->next;
  else image.sections = section->next;
  if (section->next != nullptr) section->next->previous = section->previous;
  section->next = nullptr;
  section->previous = nullptr;
}

void release_image_contents(MessageImage& image) {
  release_key_index(image);
  while (image.pages != nullptr) {
    KeyPage* next = image.pages->next;
    frame::release(image.pages);
    image.pages = next;
  }
  while (image.sections != nullptr) {
    Section* next = image.sections->next;
    frame::release(image.sections);
    image.sections = next;
  }
  // The header still gives the old counts and offsets after this, so it matches the emptied image
  // again only once it is rewritten.
  frame::release(image.pool);
  image.pool = nullptr;
  image.pool_free = 0;
  image.pool_allocated = 0;
  image.section_table_size = 0;
  image.highest_section = 0;
}

void release_image(void* image) {
  if (image == nullptr) return;
  release_image_contents(*static_cast<MessageImage*>(image));
  frame::release(image);
}

// On failure *image is left as it was.
int32_t open_image(const i18nuni_Handle* handle, MessageImage** image) {
  if (handle == nullptr || handle->entry == nullptr || handle->entry->payload == nullptr)
    return UNIRC_BAD_HANDLE;
  if (handle->open == 0) return UNIRC_NOT_OPEN;
  *image = image_of(handle->entry);
  return UNIRC_OK;
}

}  // namespace tvu::messages
