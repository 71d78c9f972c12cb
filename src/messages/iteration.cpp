// Walking the keys one by one: the first, the last, and the next after the handle's cursor,
// of every section or of one, into the caller's iteration record.
#include "messages/key_search.h"
#include "messages/scan_order.h"

using namespace tvu::messages;

namespace {

enum class Step { first, next, last };

// A buffer of `size` units is too small for a text of `length` units and its NUL: by how
// much, or 0 when it fits.
int32_t shortfall(uint32_t length, int32_t size) {
  const int64_t missing = int64_t{length} - size + 1;
  if (missing <= 0) return 0;
  return missing > INT32_MAX ? INT32_MAX : static_cast<int32_t>(missing);
}

void copy_text(unichar* out, const uint16_t* text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) out[i] = text[i];
  out[length] = 0;
}

// Writes the key and the value into the record's buffers when both fit, and the outcome
// into the record.
int32_t fill_record(const MessageImage& image, const KeyEntry& entry,
                    i18nuni_KeyIteration& record) {
  int32_t result = UNIRC_OK;
  int32_t missing = 0;
  if ((missing = shortfall(entry.key_length, record.key_size)) != 0) {
    result = UNIRC_KEY_BUFFER_SMALL;
  } else if ((missing = shortfall(entry.value_length, record.value_size)) != 0) {
    result = UNIRC_BUFFER_TOO_SMALL;
  } else if (record.key == nullptr || record.value == nullptr) {
    result = UNIRC_BAD_BUFFER;
  } else {
    copy_text(record.key, key_text(image, entry), entry.key_length);
    copy_text(record.value, value_text(image, entry), entry.value_length);
  }
  record.result = result;
  record.shortfall = missing;
  return result;
}

// The key the step reaches, in this section (any_section: every section).
EntryPlace reach(const MessageImage& image, const i18nuni_Handle& handle, Step step,
                 uint32_t section) {
  const auto wanted = [section](const KeyEntry& entry) { return in_section(entry, section); };
  switch (step) {
    case Step::next:
      if (handle.cursor_entry == nullptr) return no_entry;
      return next_in_use({handle.cursor_page, handle.cursor_entry}, section);
    case Step::first:
    case Step::last:
      if (image.pages == nullptr || image.pool == nullptr) return no_entry;
      return step == Step::first ? scan_first(image, wanted) : scan_last(image, wanted);
  }
  return no_entry;
}

int32_t iterate(i18nuni_Handle* handle, i18nuni_KeyIteration* record, Step step) {
  MessageImage* image = nullptr;
  if (const int32_t result = open_image(handle, &image); result != UNIRC_OK) return result;
  if (record == nullptr) return UNIRC_BAD_KEY;
  uint32_t section = any_section;
  if (record->filter != 0) {
    if (record->section == nullptr) return UNIRC_BAD_SECTION;
    // Found anew on every call: a section renamed in between is followed by its new name.
    const Section* named = find_section(*image, record->section);
    if (named == nullptr) return UNIRC_SECTION_NOT_FOUND;
    section = named->number;
  }
  const EntryPlace place = reach(*image, *handle, step, section);
  if (place.entry == nullptr) {
    // After the last key a next-key call stays where it was; first and last start over.
    if (step != Step::next) clear_cursor(*handle);
    return UNIRC_NO_MORE_KEYS;
  }
  // The cursor moves even when the buffers are too small, so that the next call goes on.
  handle->cursor_page = place.page;
  handle->cursor_entry = place.entry;
  return fill_record(*image, *place.entry, *record);
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL i18nuni_GetFirstKey(i18nuni_Handle* handle,
                                                        i18nuni_KeyIteration* record) {
  return iterate(handle, record, Step::first);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_GetNextKey(i18nuni_Handle* handle,
                                                       i18nuni_KeyIteration* record) {
  return iterate(handle, record, Step::next);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_GetLastKey(i18nuni_Handle* handle,
                                                       i18nuni_KeyIteration* record) {
  return iterate(handle, record, Step::last);
}
