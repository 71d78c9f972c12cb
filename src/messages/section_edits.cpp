// Adding, renaming and removing sections.
#include "frame/memory.h"
#include "messages/edit_checks.h"
#include "messages/key_search.h"
#include "messages/key_store.h"
#include "messages/key_texts.h"
#include "messages/section_store.h"

using namespace tvu::messages;

extern "C" TVU_API int32_t TVU_CALL i18nuni_AddSection(i18nuni_Handle* handle,
                                                       const unichar* name) {
  MessageImage* image = nullptr;
  if (const int32_t result = check_edit(handle, taken(name), not_taken, not_taken, &image);
      result != UNIRC_OK)
    return result;
  if (find_section(*image, name) != nullptr) return UNIRC_SECTION_EXISTS;
  Section* section = nullptr;
  if (const int32_t result = make_section(*image, name, &section); result != UNIRC_OK)
    return result;
  link_section(*handle, *image, section);
  return UNIRC_OK;
}

// The new node keeps the old number, so the section's keys follow it to the new name. The
// name is not checked against the other sections: it goes before any section of the same
// name, so that searches from the head of the list find the renamed one first.
extern "C" TVU_API int32_t TVU_CALL i18nuni_UpdateSection(i18nuni_Handle* handle,
                                                          const unichar* old_name,
                                                          const unichar* new_name) {
  MessageImage* image = nullptr;
  if (const int32_t result =
          check_edit(handle, taken(old_name), not_taken, taken(new_name), &image);
      result != UNIRC_OK)
    return result;
  Section* old_section = find_section(*image, old_name);
  if (old_section == nullptr) return UNIRC_SECTION_NOT_FOUND;
  const uint32_t length = measured_length(new_name, longest_section_name);
  if (length > longest_section_name) return UNIRC_BAD_SECTION;
  if (length > old_section->name_length &&
      !room_in_file(*image, 2 * (length - old_section->name_length)))
    return UNIRC_NO_ROOM;
  Section* renamed = new_section(old_section->number, new_name, static_cast<uint16_t>(length));
  if (renamed == nullptr) return UNIRC_NO_MEMORY;
  image->section_table_size = image->section_table_size -
                              section_record_bytes(old_section->name_length) +
                              section_record_bytes(length);
  unlink_section(*image, old_section);
  tvu::frame::release(old_section);
  insert_section(*image, renamed);
  mark_modified(*handle);
  return UNIRC_OK;
}

// Removes the section and every key that carries its number.
extern "C" TVU_API int32_t TVU_CALL i18nuni_DeleteSection(i18nuni_Handle* handle,
                                                          const unichar* name) {
  MessageImage* image = nullptr;
  if (const int32_t result = check_edit(handle, taken(name), not_taken, not_taken, &image);
      result != UNIRC_OK)
    return result;
  Section* section = find_section(*image, name);
  if (section == nullptr) return UNIRC_SECTION_NOT_FOUND;
  const uint16_t number = section->number;
  image->section_table_size -= section_record_bytes(section->name_length);
  unlink_section(*image, section);
  tvu::frame::release(section);
  mark_modified(*handle);
  if (image->pool == nullptr) return UNIRC_OK;
  for (KeyPage* page = image->pages; page != nullptr; page = page->next)
    for (KeyEntry& entry : page->entries)
      if (entry.in_use != 0 && entry.section == number) release_key(*handle, *image, {page, &entry});
  return UNIRC_OK;
}
