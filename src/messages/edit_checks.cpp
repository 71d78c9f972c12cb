// The common checks of the edits.
#include "messages/edit_checks.h"

namespace tvu::messages {

int32_t check_edit(const i18nuni_Handle* handle, EditText section, EditText key, EditText value,
                   MessageImage** image) {
  if (const int32_t result = open_image(handle, image); result != UNIRC_OK) return result;
  // The order decides which code several faults together give: in a file open for reading, a null
  // key yields UNIRC_BAD_KEY, but a null value yields UNIRC_CANNOT_WRITE_FILE.
  if (section.taken && section.text == nullptr) return UNIRC_BAD_SECTION;
  if (key.taken && key.text == nullptr) return UNIRC_BAD_KEY;
  if (!allows_changes(*handle)) return UNIRC_CANNOT_WRITE_FILE;
  if (value.taken && value.text == nullptr) return UNIRC_BAD_VALUE;
  return UNIRC_OK;
}

}  // namespace tvu::messages
