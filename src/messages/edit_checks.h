#pragma once
// The checks every edit makes before it changes anything, in one order for all twelve.
#include <cstdint>

#include "messages/message_image.h"

namespace tvu::messages {

// An argument an edit takes (and that must not be null) or does not take.
struct EditText {
  bool taken;
  const uint16_t* text;
};
constexpr EditText not_taken{false, nullptr};
constexpr EditText taken(const uint16_t* text) { return {true, text}; }

// UNIRC_BAD_HANDLE, UNIRC_NOT_OPEN; a null section name UNIRC_BAD_SECTION, a null key
// UNIRC_BAD_KEY; a file open for reading UNIRC_CANNOT_WRITE_FILE; a null value (or new
// section name) UNIRC_BAD_VALUE. On success *image is the handle's image.
int32_t check_edit(const i18nuni_Handle* handle, EditText section, EditText key, EditText value,
                   MessageImage** image);

}  // namespace tvu::messages
