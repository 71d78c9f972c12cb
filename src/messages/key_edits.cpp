// Adding, replacing and removing keys, without a section or in one. A key number is the key
// text of its eight hexadecimal digits.
#include "frame/memory.h"
#include "messages/edit_checks.h"
#include "messages/key_search.h"
#include "messages/key_store.h"
#include "messages/key_texts.h"
#include "messages/scan_order.h"
#include "messages/section_store.h"

using namespace tvu::messages;

namespace {

// The section an edit works in: none (the key functions: keys of every section are found,
// and keys are stored without a section) or the one named.
struct EditSection {
  bool named;
  const uint16_t* name;
};
constexpr EditSection without_section{false, nullptr};
constexpr EditSection in(const uint16_t* name) { return {true, name}; }

EditText section_argument(EditSection where) { return where.named ? taken(where.name) : not_taken; }

// A key and a value as an edit stores them.
struct KeyAndValue {
  const uint16_t* key;
  uint32_t key_length;
  const uint16_t* value;
  uint32_t value_length;
};
// Measured as far as the limits need: a longer text is refused by the store.
KeyAndValue measured(const uint16_t* key, const uint16_t* value) {
  return {key, measured_length(key, longest_key), value, measured_length(value, longest_value)};
}

// Takes `replaced` (null for an add) out of use and stores the key in its place or in the
// first free entry, or changes nothing when there is no room.
int32_t replace_key(i18nuni_Handle& handle, MessageImage& image, EntryPlace replaced,
                    const KeyAndValue& texts, uint16_t section) {
  KeyRoom room{};
  if (const int32_t result =
          reserve_key_room(image, texts.key_length, texts.value_length, replaced, room);
      result != UNIRC_OK)
    return result;
  if (replaced.entry != nullptr) release_key(handle, image, replaced);
  store_key(handle, image, room, texts.key, texts.key_length, texts.value, texts.value_length,
            section);
  return UNIRC_OK;
}

// A key added to a section that does not exist yet: the section is made with it, and
// neither is kept when the key cannot be stored.
int32_t add_key_with_new_section(i18nuni_Handle& handle, MessageImage& image,
                                 const uint16_t* section_name, const KeyAndValue& texts) {
  Section* section = nullptr;
  if (const int32_t result = make_section(image, section_name, &section); result != UNIRC_OK)
    return result;
  KeyRoom room{};
  if (const int32_t result =
          reserve_key_room(image, texts.key_length, texts.value_length, no_entry, room);
      result != UNIRC_OK) {
    tvu::frame::release(section);
    return result;
  }
  link_section(handle, image, section);
  store_key(handle, image, room, texts.key, texts.key_length, texts.value, texts.value_length,
            section->number);
  return UNIRC_OK;
}

int32_t add_key(i18nuni_Handle* handle, EditSection where, const uint16_t* key,
                const uint16_t* value) {
  MessageImage* image = nullptr;
  if (const int32_t result =
          check_edit(handle, section_argument(where), taken(key), taken(value), &image);
      result != UNIRC_OK)
    return result;
  const KeyAndValue texts = measured(key, value);
  uint32_t section = any_section;
  if (where.named) {
    const Section* found = find_section(*image, where.name);
    if (found == nullptr) return add_key_with_new_section(*handle, *image, where.name, texts);
    section = found->number;
  }
  if (find_key(*image, sought(key), section).entry != nullptr) return UNIRC_KEY_EXISTS;
  return replace_key(*handle, *image, no_entry, texts,
                     static_cast<uint16_t>(where.named ? section : 0));
}

// The key an update or delete works on, and the section number the update stores with.
int32_t find_edited_key(i18nuni_Handle* handle, EditSection where, const uint16_t* key,
                        EditText value, MessageImage** image, EntryPlace* entry,
                        uint16_t* section) {
  if (const int32_t result = check_edit(handle, section_argument(where), taken(key), value, image);
      result != UNIRC_OK)
    return result;
  uint32_t number = any_section;
  if (where.named) {
    const Section* found = find_section(**image, where.name);
    if (found == nullptr) return UNIRC_SECTION_NOT_FOUND;
    number = found->number;
  }
  *entry = find_key(**image, sought(key), number);
  if (entry->entry == nullptr) return UNIRC_KEY_NOT_FOUND;
  // An update without a section moves a key found in one out of it.
  *section = static_cast<uint16_t>(where.named ? number : 0);
  return UNIRC_OK;
}

int32_t update_key(i18nuni_Handle* handle, EditSection where, const uint16_t* key,
                   const uint16_t* value) {
  MessageImage* image = nullptr;
  EntryPlace entry = no_entry;
  uint16_t section = 0;
  if (const int32_t result =
          find_edited_key(handle, where, key, taken(value), &image, &entry, &section);
      result != UNIRC_OK)
    return result;
  return replace_key(*handle, *image, entry, measured(key, value), section);
}

int32_t delete_key(i18nuni_Handle* handle, EditSection where, const uint16_t* key) {
  MessageImage* image = nullptr;
  EntryPlace entry = no_entry;
  uint16_t section = 0;
  if (const int32_t result =
          find_edited_key(handle, where, key, not_taken, &image, &entry, &section);
      result != UNIRC_OK)
    return result;
  release_key(*handle, *image, entry);
  return UNIRC_OK;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL i18nuni_AddKey(i18nuni_Handle* handle, const unichar* key,
                                                   const unichar* value) {
  return add_key(handle, without_section, key, value);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_AddKeyNum(i18nuni_Handle* handle, uint32_t number,
                                                      const unichar* value) {
  return add_key(handle, without_section, key_number_text(number).units, value);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_UpdateKey(i18nuni_Handle* handle, const unichar* key,
                                                      const unichar* value) {
  return update_key(handle, without_section, key, value);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_UpdateKeyNum(i18nuni_Handle* handle,
                                                         uint32_t number,
                                                         const unichar* value) {
  return update_key(handle, without_section, key_number_text(number).units, value);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_DeleteKey(i18nuni_Handle* handle,
                                                      const unichar* key) {
  return delete_key(handle, without_section, key);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_DeleteKeyNum(i18nuni_Handle* handle,
                                                         uint32_t number) {
  return delete_key(handle, without_section, key_number_text(number).units);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_AddKeyBySection(i18nuni_Handle* handle,
                                                            const unichar* section,
                                                            const unichar* key,
                                                            const unichar* value) {
  return add_key(handle, in(section), key, value);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_UpdateKeyBySection(i18nuni_Handle* handle,
                                                               const unichar* section,
                                                               const unichar* key,
                                                               const unichar* value) {
  return update_key(handle, in(section), key, value);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_DeleteKeyBySection(i18nuni_Handle* handle,
                                                               const unichar* section,
                                                               const unichar* key) {
  return delete_key(handle, in(section), key);
}
