// Reading a value, or its length, by key text, by key number, or by section and key. None of
// them changes the file's image (the key index they may build is not part of it).
#include "messages/key_search.h"
#include "messages/key_texts.h"
#include "messages/scan_order.h"

using namespace tvu::messages;

namespace {

// The entry a lookup reads. A null section name asks for keys of every section.
struct FoundValue {
  const MessageImage* image;
  const KeyEntry* entry;
};

// The checks, in order: the handle, the section name (when one is asked for), the key; then
// the section and the key are looked for.
int32_t find_value(const i18nuni_Handle* handle, bool in_a_section, const unichar* section_name,
                   const unichar* key, FoundValue& found) {
  MessageImage* image = nullptr;
  if (const int32_t result = open_image(handle, &image); result != UNIRC_OK) return result;
  if (in_a_section && section_name == nullptr) return UNIRC_BAD_SECTION;
  if (key == nullptr) return UNIRC_BAD_KEY;
  uint32_t section = any_section;
  if (in_a_section) {
    const Section* named = find_section(*image, section_name);
    if (named == nullptr) return UNIRC_SECTION_NOT_FOUND;
    section = named->number;
  }
  const KeyEntry* entry = find_key(*image, sought(key), section).entry;
  if (entry == nullptr) return UNIRC_KEY_NOT_FOUND;
  found = {image, entry};
  return UNIRC_OK;
}

// The value and its NUL into a buffer of `size` units; nothing is written when it does not
// fit. A null buffer that the value would fit is refused rather than written to.
int32_t copy_value(const FoundValue& found, unichar* buffer, int32_t size) {
  const uint32_t length = found.entry->value_length;
  if (int64_t{length} > int64_t{size} - 1) return UNIRC_BUFFER_TOO_SMALL;
  if (buffer == nullptr) return UNIRC_BAD_BUFFER;
  const uint16_t* value = value_text(*found.image, *found.entry);
  for (uint32_t i = 0; i < length; ++i) buffer[i] = value[i];
  buffer[length] = 0;
  return UNIRC_OK;
}

int32_t store_length(const FoundValue& found, uint32_t* length) {
  if (length == nullptr) return UNIRC_NULL_POINTER;
  *length = found.entry->value_length;
  return UNIRC_OK;
}

int32_t lookup(const i18nuni_Handle* handle, bool in_a_section, const unichar* section,
               const unichar* key, unichar* buffer, int32_t size) {
  FoundValue found{};
  const int32_t result = find_value(handle, in_a_section, section, key, found);
  return result == UNIRC_OK ? copy_value(found, buffer, size) : result;
}

int32_t length_of(const i18nuni_Handle* handle, bool in_a_section, const unichar* section,
                  const unichar* key, uint32_t* length) {
  FoundValue found{};
  const int32_t result = find_value(handle, in_a_section, section, key, found);
  return result == UNIRC_OK ? store_length(found, length) : result;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL i18nuni_LookupByKey(const i18nuni_Handle* handle,
                                                        const unichar* key, unichar* buffer,
                                                        int32_t size) {
  return lookup(handle, false, nullptr, key, buffer, size);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_LookupByKeyNum(const i18nuni_Handle* handle,
                                                           uint32_t number, unichar* buffer,
                                                           int32_t size) {
  return lookup(handle, false, nullptr, key_number_text(number).units, buffer, size);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_LookupBySection(const i18nuni_Handle* handle,
                                                            const unichar* section,
                                                            const unichar* key, unichar* buffer,
                                                            int32_t size) {
  return lookup(handle, true, section, key, buffer, size);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_StrLenByKey(const i18nuni_Handle* handle,
                                                        const unichar* key, uint32_t* length) {
  return length_of(handle, false, nullptr, key, length);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_StrLenByKeyNum(const i18nuni_Handle* handle,
                                                           uint32_t number, uint32_t* length) {
  return length_of(handle, false, nullptr, key_number_text(number).units, length);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_StrLenBySection(const i18nuni_Handle* handle,
                                                            const unichar* section,
                                                            const unichar* key,
                                                            uint32_t* length) {
  return length_of(handle, true, section, key, length);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_ConvertKeyNumToStr(uint32_t number, unichar* buffer,
                                                               int32_t size) {
  if (buffer == nullptr) return UNIRC_BAD_VALUE;
  if (size < static_cast<int32_t>(key_number_units)) return UNIRC_BUFFER_TOO_SMALL;
  const KeyNumberText text = key_number_text(number);
  for (uint32_t i = 0; i < key_number_units; ++i) buffer[i] = text.units[i];
  return UNIRC_OK;
}
